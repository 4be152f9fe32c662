// Search and replace in the data-entry grid (and in the mask-filtered
// list): a case-folded substring search inside the fixed-width fields of the
// rows, stepping from one occurrence to the next, and replacing occurrences
// one by one or all at once, each replacement fitted back into its field.
// The settings live in SearchState (korvalis/model/remembered_inputs.h);
// the count command reuses the dialog parts and find_next_match.
#pragma once
#include <cstdint>
#include <string>

#include "korvalis/screen/dialog_mouse.h"

#include "korvalis/model/remembered_inputs.h"

// ---- the rules --------------------------------------------------------------

// Case folding of one code: a-z and é á ö ü become upper case; every other
// code (í ó ú ô û too) stays as it is.
uint8_t fold_char(uint8_t code);
std::string fold_case(const std::string& text);

// Looks for SearchState::text in SearchState::field (0: the whole line) from
// the last match on, over the working range. On a hit SearchState::row and
// SearchState::position name it and the result is true. Otherwise false,
// with the position 0 (the next search without a new text starts at the
// beginning of the current row). An empty search text, or one longer than
// the searched area, is never found and changes nothing.
bool find_next_match();

// The screen column where the last match begins.
int match_column();

// Replaces the last match, which stands in the work row (the current row),
// by SearchState::replace_text, fitted to the field's width, and writes the
// work row into its table slot. A match of the whole-line search that
// begins on a separator or after the last field is left alone.
void replace_match();

// ---- the commands and their dialog parts -------------------------------------

// Ctrl+F: the " Keresés " dialog; on Enter the next match is shown.
void search_dialog();
// Ctrl+L: the next match shown, with its flash, or the not-found warning.
void show_next_match();
// The grid's current row becomes SearchState::row.
void jump_to_match();
// The match on the bar row blinking white on cyan, and back in the row
// colours.
void flash_match();
void unflash_match();
void draw_search_dialog();
// The mouse of that dialog: the field line (0) and the text line (1).
DialogMouse search_dialog_mouse();
// The field line of the dialog: PgUp and PgDn step through the fields
// (and "all fields" when allowed); ends on Enter, Esc, Up or Down.
void ask_search_field(bool all_fields_allowed);
// The text line of the dialog; returns at once after Esc.
void ask_search_text();
// The dialog's two lines, Up and Down (or a click) going between them,
// until Enter or Esc.
void ask_search_lines();

// Ctrl+A (edit mode): the " Csere " dialog and the replace loop.
void replace_command();
void draw_replace_dialog();
void ask_each_toggle();
void ask_replace_text();

// Screen row of the replace question: three rows above the bar, or two
// below it when the bar is on row 9 or higher up.
int replace_question_row(int bar_row);

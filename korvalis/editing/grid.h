// The data-entry grid: the full-screen table of rows under the field
// headings, 18 rows at a time, with a bar on the current row. One engine
// serves data entry and the read-only browsing, deleting and range browsing
// of other commands.
#pragma once
#include <cstdint>
#include <string>

#include "korvalis/editing/grid_state.h"

enum class GridMode : uint8_t {
    edit = 0,          // data entry: the bar covers the current field
    browse = 1,        // the full list on the screen
    delete_rows = 2,   // Enter deletes the current row
    range_browse = 3,  // browse inside the working range a caller narrowed
};

// The mode of the running grid (for the commands its keys call).
namespace GridRun {
extern GridMode mode;
// The empty table's blank row stands in slot 1 while data entry runs on an
// empty table; it becomes row 1 with the first field edit kept.
extern bool placeholder;
}  // namespace GridRun

// ---- the commands -------------------------------------------------------------

// Runs the grid until Esc, or until no current row is left (delete mode).
void run_grid(GridMode mode);
// Felvitel entry 1: the grid in edit mode.
void enter_data();
// Felvitel entry 2: switches the right alignment of typed numbers.
void toggle_right_align();

// ---- drawing ------------------------------------------------------------------

// Clears the window and draws the headings (row 3) and the rule (row 4).
void draw_grid_headings();
// The first line-width characters of the work row on a screen row.
void draw_work_row(int screen_row);
// The window from the top row on; then the current row is loaded again.
void draw_grid_page();
// Clears rows 5 to 22 over the line width, in black.
void clear_grid_window();
// The row shown on screen row 5.
int32_t grid_top_row();
// The bar in white on cyan, and taken away again (light green on black).
void paint_grid_bar();
void remove_grid_bar();
// The key-hint context of a mode: 8, 11, 19 or 27.
int grid_hint_context(GridMode mode);

// ---- moving -------------------------------------------------------------------

void grid_row_up();
void grid_row_down();
void grid_page_up();
void grid_page_down();
void grid_first_row();
void grid_last_row();
// After the current row moved one down: the bar one screen row lower, or the
// window scrolled one line up.
void move_display_down();

// The row-number dialog: LineEditor::end_key 13 (accepted, the number in
// GridState::last_row_number) or 27 (cancelled).
void ask_row_number();
// Ctrl+G: the dialog, then the row it accepted becomes current.
void jump_to_row();

// ---- editing --------------------------------------------------------------------

// Edits field f of the work row with the line editor; the ending key is in
// LineEditor::end_key.
void edit_cell(int field);
// The program is being ended from outside while a field is typed into: the
// text typed so far is kept as Enter would keep it (cut to the field, a
// number right-aligned) and its row stored. True when that changed the row
// (the data is then marked changed); false when no field is being edited
// or the text is what the row holds.
bool keep_cell_being_typed();

// Whether a field's edited text counts as a number for right alignment:
// leading blanks, an optional sign, digits with an optional point (or a
// point and digits), an optional exponent, and nothing after.
bool is_right_align_number(const std::string& text);
// The text as it is stored in a field of `length` columns: a number with
// right alignment on gets blanks in front; anything else stays as typed.
std::string aligned_field_value(const std::string& text, int length, bool right_align);

// The single-line editor through which korvalis reads every typed value:
// identifiers, headers, paths, field lengths and headings, grid cells,
// search texts, masks and row numbers.
//
// The caller draws its prompt, sets the text colours, puts the initial value
// into LineEditor::text and calls LineEditor::edit. The editor edits the
// value in place on the screen, filters the typed characters by an
// InputMode, and returns on an ending key, which it hands back in
// LineEditor::end_key so that the caller can treat arrows, page keys and
// Ctrl keys as navigation of its own. It owns no window and sets no colours.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The character class a field accepts, tested on the key's code after the
// accent remapping. The numbers are those the callers and the tables use.
enum class InputMode : uint8_t {
    lower_letters = 0,   // a-z, á é í ó ö ô ú ü û, space , - .
    upper_letters = 1,   // A-Z, Á É Ö Ü, space , - .
    letters = 2,         // modes 0 and 1
    words = 3,           // mode 2 and ! " ; ?
    file_name = 4,       // ! " # $ % & ' ( ) - 0-9 @ A-Z _ ` a-z { | } ~ 127-255
    number = 5,          // 0-9 . -; '-' only at position 1, one '.'
    letters_digits = 6,  // mode 2 and 0-9 - .; one '.'
    any_text = 7,        // every code from 32 up
    decimal = 8,         // a number with a fixed decimal point (needs a template)
    integer = 9,         // 0-9 and '-'; '-' only into an empty field
    digits = 10,         // 0-9
    any_text_too = 11,   // as mode 7
};

namespace LineEditor {

// ---- shared state -----------------------------------------------------------

extern std::string text;     // in: the initial value; out: the result, as long as
                             // the field or as the initial value when that is longer
extern int length;           // out: characters of the result
extern uint8_t end_key;      // out: the ending key: its character or control code,
                             // or the scan code of an extended key
extern uint8_t end_column;   // out: the cursor's screen column at the end
extern bool insert_mode;     // true: insert, false: overwrite; toggled by Ins
extern bool accent_mode;     // the accent remapping; toggled by Tab

// A single space: the field has no template.
inline const std::string no_template = " ";

// Edits one field at (column, row), both from 1.
//  width                 positions of the field; cut to 81 - column at the
//                        screen edge; a template gives its own length instead.
//                        An initial text longer than that is kept whole: the
//                        field then holds its length and shows the part
//                        around the cursor in `width` columns
//  mode                  the character class
//  fill                  shown in empty positions
//  field_template        no_template, or the field's layout: '9' digit, '@' any
//                        code 31-255, 'A' upper-case letter (a key is made
//                        upper case), 'a' lower-case letter, 'B' mode 2,
//                        'S' mode 3, 'V' mode 6, 'F' mode 4; any other
//                        character is fixed and skipped by the cursor
//  keep_initial          start from LineEditor::text ("0" and "0.00" count as
//                        empty) instead of an empty field
//  beep_on_error         refusals sound the error beep (pass Settings::error_sound)
//  keep_template_chars   keep a template's fixed characters in the result
//  plain_arrows_in_field plain Left/Right/Home/End move inside the field and
//                        their Ctrl forms end the edit (false: the other way)
// Returns on the first ending key; results in text, length, end_key and
// end_column. The caller decides what the ending key means.
void edit(int column, int row, int width, InputMode mode, uint8_t fill,
          const std::string& field_template, bool keep_initial, bool beep_on_error,
          bool keep_template_chars, bool plain_arrows_in_field);

// Whether an edit is running now: the program is inside LineEditor::edit,
// waiting for a key (the way out when it is ended from outside).
bool edit_running();
// What the running edit would hand back in `text` if it ended now, by the
// same rules as an ending key (a template's fixed characters, the decimal
// point); empty when no edit runs. Changes nothing.
std::string text_so_far();

// ---- the rules the editor applies (pure; used by edit and its tests) ---------

// Where the typed character would go, for the modes whose class depends on it.
struct TypingContext {
    int cursor = 1;          // cursor position, from 1
    bool field_empty = true; // nothing typed yet (end position 1)
    bool dot_in_text = false;// the text already holds a '.' (not the one being overwritten)
};

// Whether a plain key code belongs to the mode's class (modes 0-7 and 9-11;
// the decimal mode has rules of its own and accepts nothing here).
bool mode_accepts(InputMode mode, uint8_t code, const TypingContext& where);

// Whether a template character is an input position, and whether it accepts
// a code (the 'A' position after the key was made upper case).
bool template_input_position(uint8_t template_char);
bool template_accepts(uint8_t template_char, uint8_t code);
// The key as an 'A' position takes it: a-z and á é ö ü made upper case.
uint8_t template_upper(uint8_t code);

// The accent remapping of a plain key code while accent_mode is on; codes
// that are not in the table come back unchanged.
uint8_t accent_remap(uint8_t code);

struct AccentPair {
    uint8_t from;  // the code read
    uint8_t to;    // the letter it types
};
extern const AccentPair AccentTable[13];

// Alt+U, Alt+I and Alt+O arrive as extended keys with these scan codes and
// are always made plain keys with the same codes.
constexpr uint8_t alt_u = 22, alt_i = 23, alt_o = 24;

// ---- the indicator windows of Ins and Tab --------------------------------------

namespace Texts {
extern const std::string_view insert_on;    // "Beszúrás"
extern const std::string_view insert_off;   // "Felülírás"
extern const std::string_view accents_on;   // "Ékezetes"
extern const std::string_view accents_off;  // "Nem ékezetes"
}  // namespace Texts

// Shows a text in the indicator window on row 11 for about half a second and
// puts the work area back.
void show_indicator(std::string_view message);

}  // namespace LineEditor

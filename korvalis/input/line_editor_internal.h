// The state of the edit in progress, shared by the edit loop and the decimal
// mode. Lives for one call of LineEditor::edit.
#pragma once
#include <cstdint>
#include <string>

#include "korvalis/input/line_editor.h"

namespace LineEditor::detail {

struct Field {
    int column = 1, row = 1;  // where the field begins
    // Positions the text may hold: the field's width cut to the screen, or
    // the initial text's length when that is longer (a long path or header
    // is kept whole; the screen shows `shown` positions of it from `first`).
    int width = 0;
    int shown = 0;            // columns on the screen, column..column+shown-1
    int first = 1;            // the position shown in the field's first column
    InputMode mode = InputMode::any_text;
    uint8_t fill = ' ';
    bool beep = true;
    bool keep_template_chars = false;
    bool has_template = false;
    bool template_inputs = false;  // the template has at least one input position
    std::string tmpl;              // the template, `width` characters
    std::string buf;               // the field's positions 1..width (index p - 1)
    int cursor = 1;                // cursor position, 1..width + 1
    int end = 1;                   // one past the last position typed

    // The decimal mode: the point's position in the template, the integer
    // digits typed (right-aligned against the point), and the decimals.
    int point = 0;
    std::string integer;
    bool point_typed = false;
    int decimals = 0;

    int cursor_column() const { return column + cursor - first; }
};

extern Field field;

bool is_input(int p);
int next_input(int p);      // p or the first input position after it (width + 1: none)
int previous_input(int p);  // the last input position before p (0: none)
int first_input();
bool field_empty();

void draw_field();
void place_cursor();
void refusal_beep();

// ---- decimal mode ----------------------------------------------------------
void decimal_start(bool has_initial, const std::string& initial);
bool decimal_type(uint8_t code);  // false: refused
bool decimal_backspace();         // false: refused
int decimal_result_length();

}  // namespace LineEditor::detail

// The field definition: for field 1, 2, ... a length and a heading, until
// the line of 80 columns or the nine fields are used up or the user presses
// Esc. The window's top line becomes a ruler of the layout as it grows.
// Rows are never touched: they are read through the new layout afterwards.
#include "korvalis/database/field_definition.h"

#include <cstdlib>
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/database/database_texts.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

constexpr int ruler_row = 10;
constexpr int length_row = 12;
constexpr int heading_prompt_row = 13;
constexpr int heading_row = 14;
constexpr int length_column = 20;

void write_at(int column, int row, const std::string& text) {
    goto_xy(column, row);
    write_text(text);
}

void draw_prompts(int n) {
    set_text_color(15);
    set_text_background(3);
    write_at(3, length_row, std::to_string(n) + std::string(DatabaseTexts::length_prompt));
    write_at(3, heading_prompt_row, std::to_string(n) + std::string(DatabaseTexts::heading_prompt));
    goto_xy(length_column, length_row);
    put_chars(' ', 2, 0, 14);
}

// Asks the length of field n until it is above 0 and fits after the t
// columns already used, or until Esc. A typed length is stored at once, so a
// refused one is offered again.
uint8_t ask_length(int n, int t) {
    FieldLayout& layout = Database::layout;
    for (;;) {
        // The colours of the length cell (a warning in between takes them).
        set_text_color(14);
        set_text_background(0);
        LineEditor::text = std::to_string(layout.lengths[n]);
        LineEditor::edit(length_column, length_row, 2, InputMode::digits, ' ',
                         LineEditor::no_template, true, Settings::error_sound, false, false);
        const uint8_t key = LineEditor::end_key;
        if (key == ascii::esc) return key;
        layout.lengths[n] = static_cast<uint8_t>(std::atoi(LineEditor::text.c_str()));
        if (layout.lengths[n] + t > row_width)
            show_message_and_wait(std::string(DatabaseTexts::line_full));
        else if (layout.lengths[n] > 0)
            return key;
    }
}

// Asks the heading of field n until the edit ends with Enter, Esc or Up;
// every ending but Esc keeps what was typed.
uint8_t ask_heading(int n) {
    FieldLayout& layout = Database::layout;
    const int length = layout.lengths[n];
    for (;;) {
        goto_xy(1, heading_row);
        put_chars(' ', row_width, 3, 14);
        put_chars(' ', length, 0, 14);
        LineEditor::text = layout.headings[n].substr(0, length);
        LineEditor::edit(1, heading_row, length, InputMode::any_text, ' ',
                         LineEditor::no_template, true, Settings::error_sound, false, false);
        const uint8_t key = LineEditor::end_key;
        if (key != ascii::esc) layout.headings[n] = LineEditor::text;
        if (key == ascii::enter || key == ascii::esc || key == scan::up) return key;
    }
}

}  // namespace

void define_fields() {
    if (!Database::loaded) {
        show_message_and_wait(std::string(DatabaseTexts::not_loaded));
        return;
    }
    save_work_area();
    set_help(3, 5);
    draw_frame(1, ruler_row, 80, 6, 5, 3, 14);

    FieldLayout& layout = Database::layout;
    Database::current_field = 1;
    int t = 0;  // columns used by the fields completed in this run
    uint8_t key;
    DialogMouse mouse(1, ruler_row, 80, 6,
                      {{length_column, length_column + 1, length_row, false}, {1, row_width, heading_row, false}});
    do {
        const int n = Database::current_field;
        draw_prompts(n);
        mouse.at(0);
        key = ask_length(n, t);
        if (key == ascii::esc) break;
        mouse.at(1);
        key = ask_heading(n);
        if (key != ascii::enter) continue;  // Up asks the length again; Esc ends

        const int length = layout.lengths[n];
        layout.headings[n].resize(length, ' ');
        layout.starts[n] = static_cast<uint8_t>(t + 1);
        t += length + 1;
        set_text_color(14);
        set_text_background(1);
        write_at(layout.starts[n], ruler_row, layout.headings[n]);
        if (t <= row_width) {
            goto_xy(t, ruler_row);
            write_char(field_separator);
            if (t < row_width) Database::current_field = static_cast<uint8_t>(n + 1);
        }
        Database::form_changed = true;
        layout.line_width = static_cast<uint8_t>(t);
    } while (key != ascii::esc && Database::current_field <= max_fields && t < row_width);

    if (t >= row_width || Database::current_field > max_fields)
        show_message_and_wait(std::string(DatabaseTexts::header_full));
    // The field being entered when Esc came does not count.
    if (key == ascii::esc) --Database::current_field;
    if (Database::current_field > max_fields) Database::current_field = max_fields;
    layout.field_count = Database::current_field;
    if (layout.line_width > row_width) layout.line_width = row_width;
    restore_work_area();
}

// The row-number dialog and the jump it serves (Ctrl+G in every grid mode).
// The number typed last is offered again, also when it was refused.
#include <cstdlib>
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/grid_texts.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {

namespace ascii = console::ascii;
}

void ask_row_number() {
    save_work_area();
    draw_frame(25, 10, 32, 3, 3, 3, 0);
    goto_xy(32, 10);
    write_text(std::string(GridTexts::jump_title));
    goto_xy(27, 11);
    write_text(std::string(GridTexts::jump_prompt));
    set_text_color(14);
    set_text_background(1);
    LineEditor::text = std::to_string(GridState::last_row_number);
    const DialogMouse mouse(25, 10, 32, 3, {{51, 54, 11, false}});
    for (;;) {
        LineEditor::edit(51, 11, 4, InputMode::digits, ' ', LineEditor::no_template, true,
                         Settings::error_sound, false, false);
        if (LineEditor::end_key == ascii::esc) break;
        if (LineEditor::end_key != ascii::enter) continue;
        const int32_t n = std::atoi(LineEditor::text.c_str());
        GridState::last_row_number = n;
        if (n >= Database::first_row && n <= Database::row_count) break;
        show_message_and_wait(std::string(GridTexts::no_such_row));
        // The warning took the colours; the field is drawn in its own again.
        set_text_color(14);
        set_text_background(1);
    }
    restore_work_area();
}

void jump_to_row() {
    ask_row_number();
    if (LineEditor::end_key == ascii::enter) {
        const int32_t n = GridState::last_row_number;
        Database::current_row = n;
        if (n - (GridState::bar_row - grid_window_top) < Database::first_row)
            GridState::bar_row = static_cast<uint8_t>(grid_window_top + (n - Database::first_row));
        clear_grid_window();
        draw_grid_page();
    }
    LineEditor::end_key = 0;
}

// Single-row deletion from the grid and the deletion of the whole table.
// A deleted row's storage is released at once; there is no undo.
#include "korvalis/editing/record_delete.h"

#include <string>

#include "korvalis/model/database.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/grid.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"
#include "korvalis/screen/status_counters.h"

namespace {
constexpr uint8_t key_yes = 'I';
}

int delete_question_row(int bar_row) { return bar_row < 9 ? bar_row + 3 : bar_row - 3; }

void single_delete() {
    if (Database::current_row == 0) {
        show_message_and_wait(std::string(EditingTexts::empty_database));
        return;
    }
    save_work_area();
    set_help(3, grid_hint_context(GridMode::delete_rows));
    GridState::bar_width = Database::layout.line_width;
    run_grid(GridMode::delete_rows);
    last_key.code = 0;
    restore_work_area();
}

void delete_current_row() {
    if (Settings::confirm_delete) {
        save_work_area();
        show_message(std::string(EditingTexts::delete_question), delete_question_row(GridState::bar_row),
                     4, 14, 15);
        key_click(400, 10);
        wait_yes_no();
        restore_work_area();
        if (last_key.code != key_yes) return;
    }
    Database::data_changed = true;
    const bool was_last = Database::current_row == Database::row_count;
    Database::remove_row(Database::current_row);
    if (was_last) {
        --Database::current_row;
        if (GridState::bar_row > grid_window_top) --GridState::bar_row;
        if (Database::current_row == 0) {
            // The only row is gone: the grid sees no current row and ends.
            show_message_and_wait(std::string(EditingTexts::all_deleted));
            Database::row_count = 0;
            return;
        }
    }
    clear_grid_window();
    draw_grid_page();
}

void delete_all_rows() {
    save_work_area();
    show_message(std::string(EditingTexts::delete_all_question), 11, 4, 14, 15);
    error_beep(600, 40);
    wait_yes_no();
    if (last_key.code == key_yes) {
        Database::clear_rows();
        show_status_counters();
        // An emptied table is not offered for saving on the way out.
        Database::data_changed = false;
    }
    restore_work_area();
    last_key.code = 0;
}

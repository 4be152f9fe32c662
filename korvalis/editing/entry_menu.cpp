// The Felvitel menu's entries: the data-entry grid and the switch that
// right-aligns numbers as they are entered.
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/grid_texts.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/editing/dispatch.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/screen/settings.h"
#include "korvalis/screen/status_counters.h"

// Item 1 runs the data-entry grid and item 2 flips right alignment; any other item number does
// nothing.
void entry_dispatch(int item) {
    switch (item) {
    case 1: enter_data(); break;
    case 2: toggle_right_align(); break;
    default: break;
    }
}

void enter_data() {
    // The check comes before save_work_area, so this early return has no work area to restore.
    if (!Database::layout.defined()) {
        show_message_and_wait(std::string(GridTexts::no_layout));
        return;
    }
    // Every return after this point calls restore_work_area, so the save and the restore stay
    // paired.
    save_work_area();
    set_help(3, grid_hint_context(GridMode::edit));
    Database::current_field = 1;
    // The bar starts one field wide on field 1, which matches current_field being set to 1 just
    // above.
    GridState::bar_width = Database::layout.lengths[1];
    if (Database::row_count == 0) {
        // An empty table gets a blank row to type into; it is not counted
        // until a field edit is kept.
        Database::current_row = 1;
        if (!Database::can_add_row()) {
            show_message_and_wait(std::string(GridTexts::memory_full));
            // If no blank row fits, current_row goes back to 0 so the table stays empty and
            // without a current row.
            Database::current_row = 0;
            restore_work_area();
            return;
        }
        Database::add_blank_row();
        // The flag lets draw_grid_page load slot 1 even though row_count is still 0.
        GridRun::placeholder = true;
    } else if (Database::current_row < 1 || Database::current_row > Database::row_count) {
        // A current row outside 1..row_count is clamped to the nearer end. With 5 rows, 0 becomes
        // 1 and 9 becomes 5.
        Database::current_row = Database::current_row < 1 ? 1 : Database::row_count;
    }
    run_grid(GridMode::edit);
    // If the grid was left without any field edit being kept, the table is still empty. The
    // placeholder row is released and there is no current row again.
    if (Database::row_count == 0) {
        Database::release_row(1);
        GridRun::placeholder = false;
        Database::current_row = 0;
        show_status_counters();
    }
    // This clears the key that ended the grid, so it is not left behind as the last key.
    last_key.code = 0;
    set_help(1, 0);
    restore_work_area();
}

void toggle_right_align() {
    Settings::right_align = !Settings::right_align;
    key_click(500, 20);
    // The word for the new state is written 18 columns into the item's screen row. The bar is then
    // repainted over that row.
    goto_xy(MenuState::left + 18, MenuState::item + 3);
    write_text(std::string(Settings::right_align ? MenuTexts::word_on : MenuTexts::word_off));
    paint_bar(MenuState::left, MenuState::item + 3, MenuState::width, 4, 14);
}

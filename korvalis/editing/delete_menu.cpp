// The Törlés menu's entries: delete single rows, delete all rows, and the
// switch for the question before a single deletion.
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/record_delete.h"
#include "korvalis/screen/screen.h"
#include "korvalis/editing/dispatch.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/screen/settings.h"

// Items 1 and 2 are refused on a table with no rows: a message is shown and the function returns
// before the switch. Item 3, the question switch, works on an empty table too. Other items do
// nothing.
void delete_dispatch(int item) {
    if (Database::row_count == 0 && (item == 1 || item == 2)) {
        show_message_and_wait(std::string(EditingTexts::empty_database));
        return;
    }
    switch (item) {
    case 1: single_delete(); break;
    case 2: delete_all_rows(); break;
    case 3: toggle_confirm_delete(); break;
    default: break;
    }
}

// Flips the setting. It then rewrites the on/off word twelve columns into the menu entry's row
// (item + 3) and repaints that entry's bar.
void toggle_confirm_delete() {
    Settings::confirm_delete = !Settings::confirm_delete;
    key_click(500, 20);
    goto_xy(MenuState::left + 12, MenuState::item + 3);
    write_text(std::string(Settings::confirm_delete ? MenuTexts::word_on : MenuTexts::word_off));
    paint_bar(MenuState::left, MenuState::item + 3, MenuState::width, 4, 14);
}

// Ctrl+B of the grid's edit mode: a blank row is inserted at the current
// row; the rows from there on move one number up and the bar stays put.
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/marking.h"
#include "korvalis/screen/screen.h"

void insert_blank_row() {
    if (!Database::can_add_row()) {
        show_message_and_wait(std::string(EditingTexts::memory_full));
        return;
    }
    for (int32_t i = Database::row_count; i >= Database::current_row; --i)
        Database::rows.slots[i + 1] = Database::rows.slots[i];
    ++Database::row_count;
    Database::add_blank_row();
    clear_grid_window();
    draw_grid_page();
    key_click(400, 30);
}

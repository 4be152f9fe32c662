// The Listázás menu's entries: the whole table on the screen or the
// printer, the filtered lists, the sum, the count and the sort. None of
// them has anything to show on an empty table.
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/listing/print_list.h"
#include "korvalis/listing/sort.h"
#include "korvalis/listing/sum_count.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/listing/dispatch.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"

namespace {

void full_list() {
    if (Settings::list_to_printer) {
        print_list(ListKind::full);
        return;
    }
    save_work_area();
    draw_grid_headings();
    set_help(3, 11);
    GridState::bar_width = Database::layout.line_width;
    run_grid(GridMode::browse);
    last_key.code = 0;
    restore_work_area();
}

}  // namespace

void list_dispatch(int item) {
    // A loaded empty data file leaves the current row at 1, so the row count
    // says whether there is anything to list.
    if (Database::current_row == 0 || Database::row_count == 0) {
        show_message_and_wait(std::string(ListingTexts::empty_database));
    } else {
        switch (item) {
        case 1: full_list(); break;
        case 2: filtered_list(); break;
        case 3: sum_command(); break;
        case 4: count_command(); break;
        case 5: sort_command(); break;
        default: break;
        }
    }
    LineEditor::end_key = 0;
    last_key.code = 0;
}

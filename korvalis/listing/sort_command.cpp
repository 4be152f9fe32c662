// Listázás entry 5: the whole table or a row range, the field (or the whole
// line) and the order, then the sort with "Rendezek!" on the screen.
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/search.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/listing/listing_dialogs.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/listing/sort.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

void write_at(int column, int row, std::string_view text) {
    goto_xy(column, row);
    write_text(std::string(text));
}

// Both order words are ten columns wide, so each one fully covers the other on the same spot when
// PgUp or PgDn switches them.
void write_order() {
    write_at(34, 12, sort_ascending ? ListingTexts::ascending : ListingTexts::descending);
}

// The order line: PgUp and PgDn switch it; ends on Enter, Esc, Up, Down.
void choose_order() {
    set_help(3, 20);
    show_cursor();
    uint8_t code;
    do {
        write_order();
        wait_key();
        code = last_key.code;
        // Only PgUp and PgDn change the order; Up and Down end this line instead, so the dialog
        // loop can go back to the field line.
        if (code == scan::page_up || code == scan::page_down) sort_ascending = !sort_ascending;
    } while (code != ascii::enter && code != ascii::esc && code != scan::up && code != scan::down);
    hide_cursor();
}

// The field and order dialog; true when it ended with Enter.
bool ask_field_and_order() {
    draw_frame(17, 10, 32, 4, 3, 3, 0);
    set_text_color(0);
    set_text_background(3);
    write_at(19, 11, ListingTexts::sort_where);
    write_at(19, 12, ListingTexts::sort_order);
    set_text_color(14);
    set_text_background(1);
    write_order();
    // Before each line is asked, mouse.at is told which of the two lines is current.
    DialogMouse mouse(17, 10, 32, 4, {{33, 46, 11, true}, {34, 43, 12, true}});
    // The field line and the order line take turns until one ends with Enter or Esc. Esc on the
    // field line skips the order line, and Up or Down on either line simply goes round again.
    do {
        mouse.at(0);
        ask_search_field(true);
        mouse.at(1);
        if (last_key.code != ascii::esc) {
            set_text_color(14);
            set_text_background(1);
            choose_order();
        }
    } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
    return last_key.code == ascii::enter;
}

void run_sort() {
    SortKey key;
    // A sort_field of 0 stands for the whole line; any other value takes that field's start and
    // length from the layout.
    if (sort_field > 0) {
        key = SortKey{Database::layout.starts[sort_field], Database::layout.lengths[sort_field]};
    } else {
        // The whole line is not remembered: the next sort offers field 1.
        key = SortKey{1, Database::layout.line_width};
        sort_field = 1;
    }
    save_work_area();
    show_message(std::string(ListingTexts::sorting), 11, 3, 7, 15);
    // sort_rows reads Database::first_row and row_count as its bounds, so a range sort relies on
    // sort_command having narrowed them first.
    sort_rows(key, sort_ascending);
    Database::data_changed = true;
    key_click(400, 30);
    restore_work_area();
}

}  // namespace

void sort_command() {
    // A range sort changes both bounds, and they are put back at the end on every path.
    const int32_t first_row = Database::first_row, row_count = Database::row_count;
    const uint8_t search_field = SearchState::field;
    // The search's field is borrowed so that ask_search_field offers the sort's field; the
    // search's own field is restored before returning.
    SearchState::field = sort_field;
    save_work_area();
    // The sort_part flag picks the choice: false is the whole table and true is a row range.
    choose_one_of_two({33, 9, 11, 29, ListingTexts::sort_whole, ListingTexts::sort_part}, sort_part);
    set_help(2, 0);
    bool go = last_key.code == ascii::enter;
    if (go && sort_part) {
        ask_range(true);
        go = last_key.code == ascii::enter;
        if (go) {
            // The chosen range replaces the table bounds only for the length of this command.
            Database::first_row = FilteredView::range_first;
            Database::row_count = FilteredView::range_last;
        }
    }
    if (go) {
        go = ask_field_and_order();
        restore_work_area();
        set_help(2, 0);
        if (go) {
            // The chosen field is taken from SearchState before the search's own field is put
            // back.
            sort_field = SearchState::field;
            SearchState::field = search_field;
            run_sort();
        }
    } else {
        restore_work_area();
    }
    SearchState::field = search_field;
    // Clearing last_key.code keeps the Enter or Esc that ended the dialogs from being read again
    // after this command.
    last_key.code = 0;
    Database::first_row = first_row;
    Database::row_count = row_count;
}

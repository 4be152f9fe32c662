// Listázás entry 2: the choice between the mask and the row-range filter,
// the mask dialog with its count and output, the row-range dialog (which
// the partial sort uses too) and the row-range list.
#include <cstdlib>
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/search.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/listing/list_pager.h"
#include "korvalis/listing/listing_dialogs.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/listing/print_list.h"
#include "korvalis/listing/right_aligned.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/settings.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

constexpr int mask_column = 39, mask_row = 12, mask_width = 30;
constexpr int range_column = 45, range_first_row = 11, range_last_row = 12, range_width = 4;

void black_on_cyan() {
    set_text_color(0);
    set_text_background(3);
}
void yellow_on_blue() {
    set_text_color(14);
    set_text_background(1);
}
void write_at(int column, int row, std::string_view text) {
    goto_xy(column, row);
    write_text(std::string(text));
}

// The mask line: Enter is taken only on a mask that does not mean the
// whole list (a refused one gives way to the old mask); Up and Down go back
// to the field line keeping the old mask.
void ask_mask() {
    ask_dialog_line({mask_column, mask_row, mask_width, InputMode::any_text, 21, ListingTexts::whole_list},
                    [] { return FilteredView::mask; },
                    [](const std::string& typed) { return !typed.empty() && typed[0] != '*'; });
    // The editor keeps an initial text that is longer than the field whole, so the result is cut
    // back to the 30 positions the mask has.
    if (last_key.code == ascii::enter) FilteredView::mask = LineEditor::text.substr(0, mask_width);
}

void mask_path() {
    // The field chooser works on SearchState::field, so the mask's field is lent to it here, and
    // the search's own field is given back on both the Esc and the Enter path.
    const uint8_t search_field = SearchState::field;
    SearchState::field = FilteredView::mask_field;
    draw_grid_headings();
    draw_frame(17, 10, 54, 4, 3, 3, 0);
    black_on_cyan();
    write_at(19, 11, ListingTexts::where_to_look);
    write_at(19, 12, ListingTexts::filter_by);
    goto_xy(mask_column, mask_row);
    put_chars(' ', mask_width, 1, 14);
    yellow_on_blue();
    write_text(FilteredView::mask);
    {
        DialogMouse mouse(17, 10, 54, 4,
                          {{33, 46, 11, true}, {mask_column, mask_column + mask_width - 1, mask_row, false}});
        // Only an accepted mask ends the loop with Enter: an Enter from the field chooser is
        // followed by the mask line anyway. Esc on either line ends it.
        do {
            mouse.at(0);
            ask_search_field(false);
            mouse.at(1);
            if (last_key.code != ascii::esc) ask_mask();
        } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
    }
    // On Esc neither the mask nor mask_field has changed, because the mask is stored only on Enter
    // and the chosen field only below.
    if (last_key.code == ascii::esc) {
        SearchState::field = search_field;
        return;
    }
    set_help(3, 22);
    FilteredView::mask_on = true;
    draw_grid_headings();
    // mask_field must hold the chosen field before count_matches runs, because row_matches reads
    // it.
    FilteredView::mask_field = SearchState::field;
    SearchState::field = search_field;

    count_matches();
    set_text_color(15);
    set_text_background(1);
    goto_xy(73, 23);
    write_text(right_aligned(FilteredView::count, 4));

    FilteredView::current = next_match(0);
    if (FilteredView::current == 0) {
        show_message_and_wait(std::string(ListingTexts::no_such_data));
    } else if (Settings::list_to_printer) {
        // The printer path narrows the database to the span from the first to the last fitting
        // row, with row_count standing for the last row, and puts both values back afterwards.
        const int32_t first_row = Database::first_row, row_count = Database::row_count;
        Database::first_row = FilteredView::current;
        Database::row_count = FilteredView::last;
        print_list(ListKind::mask_filtered);
        Database::first_row = first_row;
        Database::row_count = row_count;
    } else {
        // FilteredView::first bounds previous_match, so the pager cannot move above the first
        // fitting row.
        FilteredView::first = FilteredView::current;
        run_filtered_pager();
    }
    // Clearing the key returns to the pull-down rather than closing it. Clearing mask_on makes the
    // writer, the search and the printed list see every row again.
    last_key.code = 0;
    FilteredView::mask_on = false;
}

void range_path() {
    // The row window, the current row and the bar row are saved before the dialog. They are
    // restored after it on every path, Esc included, since the range list changes them.
    const int32_t first_row = Database::first_row, row_count = Database::row_count;
    const int32_t current_row = Database::current_row;
    const uint8_t bar_row = GridState::bar_row;
    ask_range(false);
    if (last_key.code != ascii::esc) {
        // row_count takes the last row of the range, so the grid and the printed list are given
        // range_first..range_last in place of the whole table.
        Database::first_row = FilteredView::range_first;
        Database::row_count = FilteredView::range_last;
        if (Settings::list_to_printer) {
            print_list(ListKind::range_filtered);
        } else {
            set_help(3, 27);
            draw_grid_headings();
            GridState::bar_width = Database::layout.line_width;
            GridState::bar_row = grid_window_top;
            Database::current_row = Database::first_row;
            run_grid(GridMode::range_browse);
        }
    }
    Database::first_row = first_row;
    Database::row_count = row_count;
    Database::current_row = current_row;
    GridState::bar_row = bar_row;
}

// One line of the row-range dialog. `accept` says whether a number typed
// with Enter may stand; a refused one is kept and offered again.
template <typename Accept>
void ask_range_line(int row, int help_context, int32_t& value, Accept accept,
                    std::string_view refusal) {
    ask_dialog_line({range_column, row, range_width, InputMode::digits, help_context, refusal},
                    [&value] { return std::to_string(value); },
                    [&value, &accept](const std::string& typed) {
                        // The typed number is stored even when it is refused, so the refused value
                        // is what the getter offers next. An empty line parses as 0, which neither
                        // range rule accepts.
                        value = std::atoi(typed.c_str());
                        return accept(value);
                    });
}

}  // namespace

void ask_range(bool for_sort) {
    draw_frame(30, 10, 21, 4, 3, 3, 0);
    black_on_cyan();
    write_at(32, 11, ListingTexts::first_row_prompt);
    write_at(32, 12, ListingTexts::last_row_prompt);
    goto_xy(range_column, range_last_row);
    put_chars(' ', range_width, 1, 14);
    yellow_on_blue();
    write_text(std::to_string(FilteredView::range_last));
    const int range_right = range_column + range_width - 1;
    DialogMouse mouse(30, 10, 21, 4,
                      {{range_column, range_right, range_first_row, false},
                       {range_column, range_right, range_last_row, false}});
    do {
        mouse.at(0);
        // A range has at least two rows: with 50 rows and a first row of 10, the last row may be
        // 11 to 50. The sort uses help contexts 30 and 31, the filter 25 and 26.
        ask_range_line(range_first_row, for_sort ? 30 : 25, FilteredView::range_first,
                       [](int32_t n) { return n >= 1 && n <= Database::row_count; },
                       ListingTexts::no_such_row);
        mouse.at(1);
        // An Enter on the first line leads on to this line, so only an Enter here ends the dialog.
        if (last_key.code != ascii::esc)
            ask_range_line(range_last_row, for_sort ? 31 : 26, FilteredView::range_last,
                           [](int32_t n) { return n > FilteredView::range_first && n <= Database::row_count; },
                           ListingTexts::bad_row);
    } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
}

void filtered_list() {
    save_work_area();
    // FilteredView::by_range holds the choice, and a path runs only when the choice ends with
    // Enter.
    choose_one_of_two({34, 7, 13, 24, ListingTexts::kind_mask, ListingTexts::kind_range}, FilteredView::by_range);
    if (last_key.code == ascii::enter) {
        if (FilteredView::by_range)
            range_path();
        else
            mask_path();
    }
    last_key.code = 0;
    restore_work_area();
}

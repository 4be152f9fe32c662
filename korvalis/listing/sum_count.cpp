// Listázás entries 3 and 4: the sum of one field's numbers over the whole
// table, stopping at the first field that is not a number, and the count of
// a text's occurrences through the search's own dialog and matching.
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/search.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/listing/right_aligned.h"
#include "korvalis/listing/sum_count.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"

namespace {

namespace ascii = console::ascii;
// count_command keeps at most this many characters of the search text it restores.
constexpr size_t search_text_width = 30;

void write_at(int column, int row, const std::string& text) {
    goto_xy(column, row);
    write_text(text);
}
}  // namespace

void sum_command() {
    save_work_area();
    const uint8_t search_field = SearchState::field;
    // The sum borrows the search's field line, so it offers sum_field and restores the search's
    // own field afterwards.
    SearchState::field = sum_field;
    draw_frame(17, 10, 32, 3, 3, 3, 0);
    write_at(19, 11, std::string(ListingTexts::where_to_look));
    {
        // The mouse map exists only inside this block, so it is gone before the work area is
        // restored.
        const DialogMouse mouse(17, 10, 32, 3, {{33, 46, 11, true}});
        do {
            ask_search_field(false);
        } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
    }
    restore_work_area();
    if (last_key.code == ascii::esc) {
        SearchState::field = search_field;
        last_key.code = 0;
        return;
    }
    sum_field = SearchState::field;
    SearchState::field = search_field;

    // The loop adds rows from 1 to row_count and stops at the first field parse_number refuses; a
    // blank field is refused too. A refusal always gives an error of 1 or more, and r stays on the
    // refused row. Example: rows 1 to 3 hold numbers and row 4 holds text, so the sum covers rows
    // 1 to 3 and r is 4.
    int error = 0;
    double sum = 0;
    int32_t r = 1;
    while (r <= Database::row_count && error == 0) {
        const ParsedNumber v = parse_number(Database::rows[r].field_text(sum_field));
        if (v.error == 0) {
            sum += v.value;
            ++r;
        } else {
            error = v.error;
        }
    }

    save_work_area();
    draw_frame(23, 9, 35, 4, 3, 3, 0);
    write_at(25, 10, std::to_string(sum_field) + std::string(ListingTexts::sum_of_field));
    write_at(35, 11, format_sum(sum));
    key_click(300, 30);
    // The second window appears only when the sum stopped early, and it shows the row r where it
    // stopped.
    if (error != 0) {
        draw_frame(9, 14, 64, 3, 3, 4, 14);
        write_at(11, 15, right_aligned(r, 4) + std::string(ListingTexts::not_a_number));
        error_beep(500, 30);
    }
    wait_key();
    restore_work_area();
    last_key.code = 0;
}

void count_command() {
    const std::string search_text = SearchState::text.substr(0, search_text_width);
    const uint8_t search_field = SearchState::field;
    // The count keeps its own remembered text and field, separate from the search's, and swaps
    // them in for the shared dialog. keep_row is set only while the count runs.
    SearchState::text = count_text;
    SearchState::field = count_field;
    SearchState::keep_row = true;
    save_work_area();
    draw_search_dialog();
    ask_search_lines();
    set_help(2, MenuState::item);
    if (last_key.code != ascii::esc) {
        count_field = SearchState::field;
        count_text = SearchState::text;
        int64_t n = 0;
        while (find_next_match()) ++n;
        show_message(right_aligned(n, 6) + std::string(ListingTexts::found_count), 15, 3, 1, 14);
        key_click(300, 30);
        wait_key();
    }
    restore_work_area();
    last_key.code = 0;
    // The search's text, field and keep_row are put back after the work area, whether the dialog
    // ended with Esc or not.
    SearchState::text = search_text;
    SearchState::field = search_field;
    SearchState::keep_row = false;
}

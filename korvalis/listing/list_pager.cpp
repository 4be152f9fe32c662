// The pager of the mask-filtered list. A move by one row scrolls the window
// by one line and writes the one new row; page moves, Home, End, a row jump
// and a search hit repaint the window.
#include "korvalis/listing/list_pager.h"

#include <string>

#include "console/console.h"
#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/search.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

// The window holds 18 rows, from screen row 5 to row 22.
constexpr int top = 5, bottom = 22, page_rows = bottom - top + 1;

int line_width() { return Database::layout.line_width; }

void bar() { paint_bar(1, list_cursor_row, line_width(), 3, 15); }
void unbar() { paint_bar(1, list_cursor_row, line_width(), 0, 10); }

void clear_window() {
    set_text_background(0);
    scroll_up(0, 1, top, line_width(), bottom);
}

void write_row(int screen_row, int32_t r) {
    set_text_color(10);
    set_text_background(0);
    goto_xy(1, screen_row);
    write_text(Database::rows[r].text(line_width()));
}

void say(std::string_view message) { show_message_and_wait(std::string(message)); }

void row_up() {
    if (FilteredView::current <= FilteredView::first) return say(ListingTexts::first_row);
    unbar();
    FilteredView::current = previous_match(FilteredView::current);
    // The bar moves inside the window. At the top, the window scrolls down by one line and only
    // the new row is written; the main loop repaints the bar afterwards.
    if (list_cursor_row > top) {
        --list_cursor_row;
    } else {
        set_text_background(0);
        scroll_down(1, 1, top, line_width(), bottom);
        write_row(top, FilteredView::current);
    }
}

void row_down() {
    if (FilteredView::current >= FilteredView::last) return say(ListingTexts::last_row);
    unbar();
    const int32_t q = next_match(FilteredView::current);
    // next_match returns current itself when nothing fits after it.
    if (q == FilteredView::current) return;
    FilteredView::current = q;
    if (list_cursor_row < bottom) {
        ++list_cursor_row;
    } else {
        set_text_background(0);
        scroll_up(1, 1, top, line_width(), bottom);
        write_row(bottom, FilteredView::current);
    }
}

// Steps of previous_match from r, at most n; how many were made.
int steps_back(int32_t& r, int n) {
    int made = 0;
    while (made < n) {
        const int32_t q = previous_match(r);
        if (q == r) break;
        r = q;
        ++made;
    }
    return made;
}

void page_up() {
    if (FilteredView::current <= FilteredView::first) return;
    int32_t p = FilteredView::current;
    // p goes up to a page of fitting rows back. It is kept only when enough fitting rows lie above
    // it to fill the lines above the bar.
    steps_back(p, page_rows);
    int32_t before = p;
    const int above_bar = list_cursor_row - top;
    if (steps_back(before, above_bar) >= above_bar) {
        FilteredView::current = p;
    } else {
        // The row that stands on the bar when the page begins with the
        // first fitting row.
        int32_t c = 0;
        // This counts list_cursor_row - 4 fitting rows from the start. With the bar on row 10 that
        // is the sixth fitting row, which draw_filtered_page then puts on row 10, below the first
        // five.
        for (int i = 0; i < list_cursor_row - (top - 1); ++i) {
            const int32_t q = next_match(c);
            if (q == c || q > FilteredView::last) break;
            c = q;
        }
        FilteredView::current = c;
    }
    draw_filtered_page();
}

void page_down() {
    if (FilteredView::current >= FilteredView::last) return;
    // The window is cleared first, because a last page shorter than 18 rows leaves lines that
    // draw_filtered_page does not write.
    clear_window();
    for (int i = 0; i < page_rows; ++i) {
        const int32_t q = next_match(FilteredView::current);
        if (q == FilteredView::current || q > FilteredView::last) break;
        FilteredView::current = q;
    }
    draw_filtered_page();
}

void first_row() {
    if (FilteredView::current <= FilteredView::first) return say(ListingTexts::first_row);
    list_cursor_row = top;
    FilteredView::current = next_match(0);
    draw_filtered_page();
}

void last_row() {
    if (FilteredView::current >= FilteredView::last) return say(ListingTexts::last_row);
    FilteredView::current = FilteredView::last;
    // With fewer fitting rows than a page, the bar goes to the count-th line so that the page
    // starts with the first fitting row; for example, 5 fitting rows put it on row 9. Otherwise it
    // sits on row 22.
    list_cursor_row = static_cast<uint8_t>(FilteredView::count < page_rows ? FilteredView::count + top - 1 : bottom);
    clear_window();
    draw_filtered_page();
}

void jump() {
    ask_row_number();
    if (LineEditor::end_key == ascii::enter) {
        const int32_t n = GridState::last_row_number;
        // n is taken only when n itself fits the mask, that is, when the first fitting row after
        // n-1 is n.
        if (next_match(n - 1) == n) {
            FilteredView::current = n;
            clear_window();
            // The bar moves up when n is among the first fitting rows, so
            // that the page begins with the first of them.
            int k = top - 1;
            // k ends as the screen row n would have, counting the fitting rows from the first one
            // up to n, capped at 19. For example, the third fitting row gives k = 7.
            for (int32_t r = FilteredView::first; r <= n && k < 19; ++r)
                if (row_matches(r)) ++k;
            if (k < list_cursor_row) list_cursor_row = static_cast<uint8_t>(k);
            draw_filtered_page();
        } else {
            say(ListingTexts::not_in_filtered);
        }
    }
    // This clears whatever key ended the row-number line, so it does not stay in
    // LineEditor::end_key after the jump.
    LineEditor::end_key = 0;
}

}  // namespace

void run_filtered_pager() {
    // The pager always begins with the bar on row 5, where draw_filtered_page then puts the
    // current row.
    list_cursor_row = top;
    draw_filtered_page();
    show_filtered_counter();
    bar();
    uint8_t key;
    do {
        {
            // The wheel pages.
            console::MouseScreen mouse([](console::MouseMap& map) {
                map.wheel_up = {console::extended_key(scan::page_up)};
                map.wheel_down = {console::extended_key(scan::page_down)};
            });
            wait_key();
        }
        // The key read here decides; a dialog's own Esc does not end the pager.
        key = last_key.code;
        switch (key) {
        case scan::up: row_up(); break;
        case scan::down: row_down(); break;
        case scan::page_up: page_up(); break;
        case scan::page_down: page_down(); break;
        case scan::home: first_row(); break;
        case scan::end: last_row(); break;
        case ascii::ctrl_f:
            search_dialog();
            // The search dialog changes the help context, so it is set back to the pager's.
            set_help(3, 22);
            break;
        case ascii::ctrl_l: show_next_match(); break;
        case ascii::ctrl_g: jump(); break;
        default: break;
        }
        // Every key, handled or not, ends with the counter and the bar repainted, since the row
        // moves above unbar the old line without barring the new one.
        show_filtered_counter();
        bar();
    } while (key != ascii::esc);
}

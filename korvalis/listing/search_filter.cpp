// The search's view of the mask-filtered list, over the filtered view's own
// rule and drawing.
#include "korvalis/editing/search_filter.h"

#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/screen/screen.h"

namespace SearchFilter {

bool active() { return FilteredView::mask_on; }

int32_t first_fitting_from(int32_t r) {
    if (r < 1) r = 1;
    if (r > Database::row_count) return 0;
    if (row_matches(r)) return r;
    const int32_t next = next_match(r);
    return next == r ? 0 : next;
}

int32_t current_row() { return FilteredView::current; }

void show_row(int32_t r) {
    FilteredView::current = r;
    clear_grid_window();
    // The list's cursor row: 4 + the fitting rows from row 1 to r, counted
    // up to 19 at most; the cursor only ever moves up for it, so that the
    // page begins with the first fitting row when r is among the first.
    int k = 4;
    for (int32_t i = 1; i <= r && k < 19; ++i)
        if (row_matches(i)) ++k;
    if (k < list_cursor_row) {
        list_cursor_row = static_cast<uint8_t>(k);
        GridState::bar_row = static_cast<uint8_t>(k);
    }
    draw_filtered_page();
    show_filtered_counter();
    key_click(300, 20);
}

}  // namespace SearchFilter

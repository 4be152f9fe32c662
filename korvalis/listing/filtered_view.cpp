// The mask rule with its next and previous fitting rows and their count,
// and the drawing of a page of fitting rows.
#include "korvalis/listing/filtered_view.h"

#include <algorithm>
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/listing/right_aligned.h"
#include "korvalis/screen/screen.h"

namespace {
constexpr int window_top = 5, window_bottom = 22;
// A '?' in the mask fits any byte of the field.
constexpr uint8_t any_char = '?';

// The data-file writer asks the mask through this pointer, so that the
// storage code needs nothing of the listing to be built and tested.
[[maybe_unused]] const bool mask_filter_installed = (DatabaseFiles::mask_filter_matches = row_matches, true);

}  // namespace

bool row_matches(int32_t r) {
    const FieldLayout& layout = Database::layout;
    const int field = FilteredView::mask_field;
    const std::string& mask = FilteredView::mask;
    // A mask_field outside 1..max_fields gives length 0, so no position is compared and every row
    // fits. A mask longer than the field is cut to the field's length; a shorter one leaves the
    // rest of the field unchecked.
    const int length = field >= 1 && field <= max_fields ? layout.lengths[field] : 0;
    const size_t n = std::min(static_cast<size_t>(length), mask.size());
    const Row& row = Database::rows[r];
    const int start = layout.starts[field];
    for (size_t k = 0; k < n; ++k) {
        const uint8_t m = static_cast<uint8_t>(mask[k]);
        const int column = start + static_cast<int>(k);
        // Positions beyond row_width compare as a space.
        const uint8_t c = column <= row_width ? row.at(column) : ' ';
        if (m != any_char && m != c) return false;
    }
    return true;
}

int32_t next_match(int32_t r) {
    for (int32_t i = r + 1; i <= Database::row_count; ++i)
        if (row_matches(i)) return i;
    return r;
}

int32_t previous_match(int32_t r) {
    for (int32_t i = r - 1; i >= FilteredView::first && i >= 1; --i)
        if (row_matches(i)) return i;
    return r;
}

void count_matches() {
    FilteredView::last = 0;
    FilteredView::count = 0;
    int32_t before = -1;
    // Each step moves last to the next fitting row, and the loop stops when next_match returns its
    // argument. For example, with rows 3 and 7 fitting out of 10, last goes 0, 3, 7; then
    // next_match(7) is 7, leaving last at 7 and count at 2.
    while (FilteredView::last < Database::row_count && FilteredView::last != before) {
        before = FilteredView::last;
        FilteredView::last = next_match(before);
        if (FilteredView::last != before) ++FilteredView::count;
    }
}

void draw_filtered_page() {
    int32_t p = FilteredView::current;
    // This walks back as many fitting rows as the bar stands below row 5, so that current lands on
    // the bar's line. When there are fewer fitting rows before it, the page begins at the first
    // one.
    for (int i = 0; i < list_cursor_row - window_top; ++i) {
        const int32_t q = previous_match(p);
        if (q == p) break;
        p = q;
    }
    const int width = Database::layout.line_width;
    for (int y = window_top; y <= window_bottom; ++y) {
        if (p > FilteredView::last) break;
        set_text_color(10);
        set_text_background(0);
        goto_xy(1, y);
        write_text(Database::rows[p].text(width));
        const int32_t q = next_match(p);
        if (q == p) break;
        p = q;
    }
}

void show_filtered_counter() {
    set_text_color(15);
    set_text_background(1);
    goto_xy(14, 23);
    write_text(right_aligned(FilteredView::current, 4));
}

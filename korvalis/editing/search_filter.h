// What the search needs of the mask-filtered list: while that list is
// shown (FilteredView::mask_on) the search visits only the rows that fit the
// mask, starts from the list's current row, and shows a hit by moving the
// list instead of the grid.
#pragma once
#include <cstdint>

namespace SearchFilter {

// The mask filter is on: only fitting rows are searched.
bool active();
// The first row at or after r (up to the row count) that fits the mask; 0
// when none is left.
int32_t first_fitting_from(int32_t r);
// The filtered list's current row.
int32_t current_row();
// Makes r (a fitting row) the list's current row and redraws the list
// around it, with its cursor row moved up when r is among the first
// fitting rows.
void show_row(int32_t r);

}  // namespace SearchFilter

// The filtered view: the rows whose chosen field fits a character mask, or
// the rows of a row-number range. Its settings (FilteredView, with the
// database's other remembered inputs) outlive the command; while
// FilteredView::mask_on is set, the data-file writer, the search and the
// printed list visit only the rows that fit the mask.
#pragma once
#include <cstdint>

#include "korvalis/model/remembered_inputs.h"

// Whether row r fits the mask: for each of the first min(field length, mask
// length) positions the mask holds "?" or the field's very byte. An empty
// mask fits every row.
bool row_matches(int32_t r);
// The first fitting row after r, up to Database::row_count; r itself when
// there is none (so next_match(0) is 0 when nothing fits).
int32_t next_match(int32_t r);
// The last fitting row before r, down to FilteredView::first; r itself when
// there is none.
int32_t previous_match(int32_t r);
// FilteredView::last := the last fitting row (0 when none) and
// FilteredView::count := the number of fitting rows.
void count_matches();

// The page of fitting rows around FilteredView::current, from screen row 5;
// rows below the last one written are left as they are.
void draw_filtered_page();
// FilteredView::current on the status row, where the grid shows its row.
void show_filtered_counter();

// The row-range dialog for the filter or for the sort; ends with Enter (both
// rows accepted, in FilteredView::range_first and range_last) or Esc in
// last_key.code.
void ask_range(bool for_sort);

// Listázás entry 2: the kind choice and the mask or row-range list.
void filtered_list();

// The mask-filtered list on the screen: a pager of its own over the fitting
// rows, with the bar on list_cursor_row standing on FilteredView::current.
#pragma once

// Runs until Esc. FilteredView::current, first, last and count are set by
// the mask path; the grid headings are already on rows 3 and 4.
void run_filtered_pager();

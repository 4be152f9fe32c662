// Where the data-entry grid's bar stands. It outlives a run of the grid, so
// the grid reopens on the same row with the bar on the same screen row.
#pragma once
#include <cstdint>

namespace GridState {
extern uint8_t bar_column;        // 1-80: start column of the bar
extern uint8_t bar_row;           // 5-22: screen row of the current row
extern uint8_t bar_width;         // columns the bar covers
extern int32_t last_row_number;   // offered again by the row-number dialog

// Bar column 1, bar row 5, last row number 1: with Database::reset, by
// whoever starts a database afresh (the model knows nothing of the grid).
void reset();
}  // namespace GridState

// The grid's window: screen rows 5 to 22 show the rows.
constexpr int grid_window_top = 5;
constexpr int grid_window_bottom = 22;
constexpr int grid_page_rows = grid_window_bottom - grid_window_top + 1;  // 18

// The grid's bar position, kept from one run of the grid to the next.
#include "korvalis/editing/grid_state.h"

namespace GridState {

uint8_t bar_column = 1;
uint8_t bar_row = grid_window_top;
uint8_t bar_width = 0;
int32_t last_row_number = 1;

void reset() {
    bar_column = 1;
    bar_row = grid_window_top;
    last_row_number = 1;
}

}  // namespace GridState

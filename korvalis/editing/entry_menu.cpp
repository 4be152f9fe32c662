// The Felvitel menu's entries: the data-entry grid and the right-alignment
// switch. They arrive with the grid; until then the entries return to the
// pull-down.
#include "korvalis/shell/dispatch.h"

void entry_dispatch(int item) {}

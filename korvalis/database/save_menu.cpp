// The Mentés menu's entries: update the data file, copy, save the form data,
// save under a new name, save the filtered list. The commands arrive with the
// save commands; until then the entries return to the pull-down.
#include "korvalis/shell/dispatch.h"

void save_dispatch(int item) {}

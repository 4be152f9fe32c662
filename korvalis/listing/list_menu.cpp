// The Listázás menu's entries: full and filtered lists, sum, count, sort.
// They arrive with the listing commands; until then the entries return to
// the pull-down.
#include "korvalis/shell/dispatch.h"

void list_dispatch(int item) {}

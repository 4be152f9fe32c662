// The Start menu's entries: load, new, rename, delete a database and define
// its fields. The commands arrive with the database management; until then
// the entries return to the pull-down.
#include "korvalis/shell/dispatch.h"

void start_dispatch(int item) {}

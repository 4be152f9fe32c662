// The Törlés menu's entries: delete single rows, delete all rows, and the
// ask-before-deleting switch. They arrive with record deletion; until then
// the entries return to the pull-down.
#include "korvalis/shell/dispatch.h"

void delete_dispatch(int item) {}

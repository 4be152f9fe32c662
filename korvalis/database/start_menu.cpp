// The Start menu's entries: load, new, rename, delete a database and define
// its fields. Loading, creating, renaming and deleting arrive with the
// database files; until then those entries return to the pull-down.
#include "korvalis/database/field_definition.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/shell/dispatch.h"

void start_dispatch(int item) {
    switch (item) {
    case 5: define_fields(); break;
    default: break;
    }
    last_key.code = 0;
}

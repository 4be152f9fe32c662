// The Start menu's entries: load, new, rename, delete a database and define
// its fields. After any entry the last key is cleared, so the pull-down
// does not act on a key the command has used.
#include "korvalis/database/database_load.h"
#include "korvalis/database/database_management.h"
#include "korvalis/database/field_definition.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/database/dispatch.h"

void start_dispatch(int item) {
    switch (item) {
    case 1: DatabaseFiles::load_database(); break;
    case 2: new_database(); break;
    case 3: rename_database(); break;
    case 4: delete_database(); break;
    case 5: define_fields(); break;
    default: break;
    }
    last_key.code = 0;
}

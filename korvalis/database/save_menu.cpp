// The Mentés menu's entries: update the data file, copy, save the form data,
// save under a new name, save the filtered list.
#include "korvalis/database/save_commands.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/database/dispatch.h"

void save_dispatch(int item) {
    switch (item) {
    case 1: update_database(); break;
    case 2: copy_database(); break;
    case 3: save_form_data(); break;
    case 4: save_under_new_name(); break;
    case 5: save_filtered_list(); break;
    default: break;
    }
    last_key.code = 0;
}

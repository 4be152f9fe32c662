// The Start menu's two commands that choose a data file with the file
// picker: loading a database and deleting one.
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/database/database_load.h"
#include "korvalis/database/database_management.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/input/file_picker.h"
#include "korvalis/screen/menu_state.h"

namespace DatabaseFiles {

void load_database() {
    // A save the user asked for that did not save: the rows stay, and so
    // does this database.
    if (!unsaved_change_questions()) return;
    MenuState::item = 1;
    set_help(3, 1);
    std::string chosen;
    FilePicker::pick(chosen, 2, 5, 3, 6, 1, 7, 0, 14, "*.KDT");
    if (chosen.empty()) return;
    load_chosen(chosen);
}

}  // namespace DatabaseFiles

void delete_database() {
    set_help(3, 4);
    std::string chosen;
    FilePicker::pick(chosen, 2, 8, 3, 6, 1, 7, 0, 14, "*.KDT");
    if (chosen.empty()) return;
    delete_chosen(chosen);
}

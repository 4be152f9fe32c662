// The shell's calls into the database model and the questions about
// unsaved changes at the exit.
#include "korvalis/shell/hooks.h"

#include "korvalis/model/database.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/editing/grid_state.h"

void database_reset_hook() {
    Database::reset();
    GridState::reset();
}
void database_clear_rows_hook() { Database::clear_rows(); }
bool exit_prompts_hook() { return unsaved_change_questions(); }

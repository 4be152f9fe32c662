// The shell's calls into the database model, and a stand-in for the exit
// questions until the save commands arrive.
#include "korvalis/shell/hooks.h"

#include "korvalis/database/database.h"

void database_reset_hook() { Database::reset(); }
void database_clear_rows_hook() { Database::clear_rows(); }
void exit_prompts_hook() {}
int database_current_row_hook() { return Database::current_row; }
int database_row_count_hook() { return Database::row_count; }

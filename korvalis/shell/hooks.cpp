// Stand-ins for the database model and the exit questions: an empty
// database that never changes, so nothing is asked at exit.
#include "korvalis/shell/hooks.h"

void database_reset_hook() {}
void database_clear_rows_hook() {}
void exit_prompts_hook() {}
int database_current_row_hook() { return 0; }
int database_row_count_hook() { return 0; }

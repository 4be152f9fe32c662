// The shell's calls into the database and the save commands, made in one
// place (hooks.cpp).
#pragma once

void database_reset_hook();       // identifier, layout, counters, grid bar to start values
void database_clear_rows_hook();  // every row released, counters 0
bool exit_prompts_hook();         // the questions about unsaved changes; false:
                                  // a save asked for did not save, stay

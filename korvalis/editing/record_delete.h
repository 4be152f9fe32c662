// Removing records from the database in memory: one row at a time from the
// grid's delete mode, or the whole table at once. Nothing reaches the disk
// until the user saves.
#pragma once

// Törlés entry 1: the grid in delete mode; Enter deletes the current row.
void single_delete();
// Enter in the grid's delete mode: removes the current row, after the
// question when Settings::confirm_delete is on.
void delete_current_row();
// Törlés entry 2: empties the table after a question.
void delete_all_rows();
// Törlés entry 3: switches the question before a single deletion.
void toggle_confirm_delete();

// Screen row of the single-deletion question: three rows below the bar, or
// three above it when the bar is on row 9 or lower down.
int delete_question_row(int bar_row);

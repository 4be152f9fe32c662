// The Mentés menu's five commands and the questions about unsaved changes
// that come before loading, creating a database and leaving the program.
#pragma once
#include <cstdint>

// Entry 1: writes the data file when rows changed.
void update_database();
// Entry 2: both files into another directory, the database keeping its names.
void copy_database();
// Entry 3: writes the form file when the form data changed.
void save_form_data();
// Entry 4: both files under a new identifier in the current directory.
void save_under_new_name();
// Entry 5: the rows of the filtered list as a database of its own.
void save_filtered_list();

// The form data's question, then the data's (each with its second question
// when the files were deleted); an "I" saves. Clears the last key. False
// when an "I" did not save (the save was refused or given up): the changes
// are still only in memory and the caller goes back instead of dropping
// them; the data's question is then not asked.
bool unsaved_change_questions();

// The path dialog of the copy: returns the ending key (Enter or Esc), the
// path in LineEditor::text.
uint8_t ask_path();
// The new identifier and header of entries 4 and 5, put into the database
// for the time of the command. True when it ended with Enter and was not
// refused.
bool ask_new_identifier();

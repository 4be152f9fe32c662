// Loading and saving a database as korvalis's commands do it: the read and
// the writes of database_files.h with the retry dialog, the messages about
// what was found, and the guard of a data file that was loaded cut short.
#pragma once
#include <string>

#include "korvalis/model/database_files.h"

namespace DatabaseFiles {

// Writes with retry; false when the user gave up (or the write was refused
// because it would cut a file short).
bool write_form_file(const std::string& name);
bool write_data_file(const std::string& name);
// Both files as one pair (write_pair_attempt) with one retry loop: given
// up, the old pair is whole or nothing new is there.
bool write_pair(const std::string& data_name, const std::string& form_name);
// Reads with retry after the names are set. A file that breaks its format,
// or a read the user gave up, leaves an empty, unloaded database without
// file names (and says which file it was). True when the database is in
// memory.
bool read_database();

// The Start menu's first entry: asks about unsaved changes, lets the user
// pick a data file and loads it with its form file.
void load_database();
// Its steps after the choice: the "Töltök!" window and the read.
void load_chosen(const std::string& data_name);

// Whether writing rows to this data file would drop records of it: it is
// the file last loaded cut short at 5000 rows, or without the stray partial
// record at its end. The data writers refuse it.
bool would_cut_file(const std::string& data_name);
// A new database has nothing to do with the file loaded cut short.
void forget_cut_file();

}  // namespace DatabaseFiles

// The Start menu's database commands besides loading: a new database, a new
// identifier and header for the loaded one, deleting a database's files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "console/input/keys.h"

// Start menu, entry 2: asks about unsaved changes, then an identifier that
// is not taken in the current directory and a header; no file is written.
void new_database();
// Entry 3: a new identifier (the two files renamed beside the old ones) and
// header for the loaded database.
void rename_database();
// Entry 4: picks a data file and deletes it and its form file after "I".
void delete_database();
// Entry 4 after the choice.
void delete_chosen(const std::string& data_name);

// An identifier is taken in a directory when both its data file and its
// form file are there and can be read.
bool identifier_taken(const std::string& directory, const std::string& identifier);

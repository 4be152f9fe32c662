// The Start menu's database commands besides loading: a new database, a new
// identifier and header for the loaded one, deleting a database's files;
// and the identifier and header window that the Mentés menu uses too.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "console/keys.h"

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

// The window over rows 7 to 11 with the present identifier and header.
void draw_identifier_window();
// Asks the identifier until it is not empty and ended with Enter, Esc or
// Down; the result in LineEditor::text, the ending key returned.
uint8_t identifier_entry();
// Asks the header until Enter, Esc, Up or Down; every ending but Esc keeps
// the result as the header and, with marks_change, marks the form data as
// changed. Returns the ending key.
uint8_t header_entry(bool marks_change);
// The window with both, asked until Enter or Esc (the key returned): every
// identifier ended with Enter or Down is offered to `take`, which may refuse
// it (after its own message); one it takes becomes Database::identifier and
// the header is asked next. Up and Down move between the two lines, by the
// keys and by a click.
uint8_t identifier_and_header(bool header_marks_change, const std::function<bool(const std::string&)>& take);

namespace EntryKeys {
using console::ascii::enter;
using console::ascii::esc;
using console::scan::down;
using console::scan::up;
}

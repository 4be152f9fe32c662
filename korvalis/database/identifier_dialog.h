// The identifier and header window of a database, shared by the Start
// menu's commands and the Mentés menu's saves under a new identifier.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "console/input/keys.h"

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

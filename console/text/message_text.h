// Messages of the four commands on a terminal: a message quotes file names,
// headings, keys and values from outside, and a terminal takes control
// bytes in them as commands (ESC ] 2 ; ... BEL retitles the window, others
// do worse). Every message goes out through here, so that standard error
// is UTF-8 text without controls whatever the input held.
#pragma once
#include <string>
#include <string_view>

namespace console {

// The text with every control character (C0 including tab and line end,
// DEL, and the C1 characters U+0080-U+009F) and every byte that is not
// part of a well-formed UTF-8 character shown as \xNN, one escape a byte
// ("\x1b", "\xe9", U+009B as "\xc2\x9b"). Other characters stay as they are.
std::string printable_text(std::string_view text);

// "PROGRAM: MESSAGE" and a line end on standard error, the message made
// printable.
void print_message(const char* program, std::string_view message);

}  // namespace console

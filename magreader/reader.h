// magreader: one issue of the disk magazine, read from the current directory.
#pragma once
#include <string>

namespace magreader {

// The file name of the chosen article ("pc1" to "pc8"): the menu sets it,
// the loader reads it. The only value that passes between the screens.
extern std::string article_name;

// The whole reader: menu, article, back to the menu, until Esc in the menu
// ends it through the farewell. Leaves only through console::exit_program(0).
[[noreturn]] void run();

// Shows the farewell, pauses briefly and ends the program with status 0,
// leaving the farewell on the screen.
[[noreturn]] void farewell();

}  // namespace magreader

// The state of the menu bar and of the open pull-down, and the two help rows
// (24 and 25) that explain what can be done: the shell runs the menus, the
// commands read the chosen entry and announce themselves on the help rows.
#pragma once
#include <string>

namespace MenuState {
extern int menu;         // 1-7: the selected main menu
extern int item;         // the selected entry of the open pull-down
extern bool bar_active;  // the menu bar takes the keys before the next pull-down
extern bool quit;        // Befejezés, "Igen" was chosen
extern int columns[8];   // [1..7]: column of each label on row 2

// The open pull-down.
extern std::string items[7];  // [1..item_count], code page texts
extern int item_count;
extern int left;   // first inner column
extern int width;  // inner width (frame width - 2)
}  // namespace MenuState

// Which text rows 24 and 25 show: 1 main menu, 2 pull-down entry, 3 the
// context of a running command.
namespace HelpState {
extern int mode;
extern int context;  // 1-31, shown in mode 3
}  // namespace HelpState

// Mode 0 keeps the help mode, context 0 keeps the context; then rows 24 and
// 25 are redrawn. Commands announce themselves with set_help(3, n).
void set_help(int mode, int context);

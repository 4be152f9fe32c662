// The menu state's start values (the shell's reset_menu_state puts them back).
#include "korvalis/screen/menu_state.h"

namespace MenuState {
int menu = 1;
int item = 1;
bool bar_active = true;
bool quit = false;
int columns[8] = {};
std::string items[7];
int item_count = 0;
int left = 0;
int width = 0;
}  // namespace MenuState

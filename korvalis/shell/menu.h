// The menu bar on row 2, the pull-down menus below it and the two help rows
// (24 and 25) that explain what can be done.
#pragma once
#include <string>

#include "console/mouse.h"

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

namespace PullDownGeometry {
struct Box {
    int left;          // first inner column
    int frame_width;
    int frame_height;  // entries + 2
    int entries;
};
extern const Box boxes[8];  // [1..7]
}  // namespace PullDownGeometry

// Puts the menu and help state back to its start values (tests start every
// run from here).
void reset_menu_state();

void compute_menu_columns();
enum class LabelStyle { normal, selected };
void draw_menu_label(LabelStyle style);
void run_menu_bar();
// The menu words of row 2 on a mouse map: a click on one gives `before`
// (what gets back to the menu bar) and the word's letter.
void add_menu_words(console::MouseMap& map, const console::KeyList& before);
void switch_menu();
void load_pull_down();
void draw_pull_down();
void run_pull_down();

// Mode 0 keeps the help mode, context 0 keeps the context; then rows 24 and
// 25 are redrawn. Commands announce themselves with set_help(3, n).
void set_help(int mode, int context);

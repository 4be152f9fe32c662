// The menu bar on row 2 and the pull-down menus below it; their state and the
// help rows that the commands also use are in korvalis/screen/menu_state.h.
#pragma once
#include "korvalis/screen/menu_state.h"
#include "console/input/mouse.h"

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

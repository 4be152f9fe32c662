// The menu bar on row 2 and the pull-down menus below it; their state and the
// help rows that the commands also use are in korvalis/screen/menu_state.h.
#pragma once
#include "korvalis/screen/menu_state.h"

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
void switch_menu();
void load_pull_down();
void draw_pull_down();
void run_pull_down();

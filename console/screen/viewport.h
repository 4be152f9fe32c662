// The view of a window one row short of the page (80x24, the default of
// most terminal emulators): which page row stands on the window's first
// row, 1 (row 25 hidden) or 2 (row 1 hidden). The terminal's renderer
// scrolls the window by this rule; the headless console follows the same
// rule, so that a scenario sees what such a window would show.
#pragma once
#include "console/screen/video.h"

namespace console {

struct ViewStep {
    int window_rows = screen_rows;
    int spare_row = 1;         // the row hidden while nothing happens there: 1 or 25
    int current_top = 1;       // the view as it is now
    bool repaint = false;      // the window is drawn anew (first frame, resize)
    bool cursor_visible = false;
    int cursor_row = 1;
    bool top_row_changed = false;     // page row 1 differs from what was shown
    bool bottom_row_changed = false;  // page row 25 differs from what was shown
    int requested_top = 0;     // a view asked back (restore_view): 1 or 2; 0 none
};

// The view after this step. A window of the whole page shows it from row 1.
// A view asked back wins; else the visible cursor on an edge row shows that
// row; a repaint hides the spare row; a change on one edge row alone shows
// that row; a change on both, or on neither, keeps the view.
int next_view_top(const ViewStep& step);

}  // namespace console

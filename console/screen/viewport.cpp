// The rule that picks the view of a window one row short of the page.
#include "console/screen/viewport.h"

namespace console {

int next_view_top(const ViewStep& s) {
    if (s.window_rows >= screen_rows) return 1;
    if (s.requested_top == 1 || s.requested_top == 2) return s.requested_top;
    if (s.cursor_visible && s.cursor_row == 1) return 1;
    if (s.cursor_visible && s.cursor_row == screen_rows) return 2;
    if (s.repaint) return s.spare_row == 1 ? 2 : 1;
    if (s.top_row_changed && !s.bottom_row_changed) return 1;
    if (s.bottom_row_changed && !s.top_row_changed) return 2;
    return s.current_top;
}

}  // namespace console

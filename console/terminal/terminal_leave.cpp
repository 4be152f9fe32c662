// The bytes that give the terminal back at the end of a run, and at the
// moment of a crash.
#include <algorithm>

#include "console/terminal/terminal_render.h"

namespace terminal {

namespace {

using console::screen_columns;
using console::screen_rows;

// Mouse reporting off (SGR form first, then the basic one), bracketed
// paste off, and Alt back to the terminal's own setting.
const char* const mouse_off = "\x1b[?1006l\x1b[?1000l";
const char* const paste_off = "\x1b[?2004l";
const char* const alt_esc_off = "\x1b[?1036l";

std::string common_leave(const Caps& caps) {
    std::string out = caps.sgr0;
    if (!caps.ss.empty()) out += tparam(caps.ss, 0);
    out += caps.cnorm;
    out += mouse_off;
    out += paste_off;
    out += alt_esc_off;
    return out;
}

// Off the alternate screen; a terminal without one (the Linux console) gets
// a cleared screen in its own colours (sgr0 came first) with the cursor at
// the top left, so the shell starts on a clean screen, not where the page's
// cursor was.
std::string clear_home(const Caps& caps) {
    if (!caps.clear.empty()) return caps.clear;
    return tparam(caps.cup, 0, 0) + caps.ed;
}

std::string leave_alternate(const Caps& caps) {
    if (!caps.smcup.empty() && !caps.rmcup.empty()) return caps.rmcup;
    return clear_home(caps);
}

// The cursor to the first column of `row`, or one line further down than
// the bottom of the window (the terminal scrolls).
std::string line_for_prompt(const Caps& caps, int row, int term_rows) {
    if (term_rows < 1) term_rows = 1;
    if (row <= term_rows) return tparam(caps.cup, row - 1, 0);
    return tparam(caps.cup, term_rows - 1, 0) + "\r\n";
}

}  // namespace

std::string leave_sequence(const Caps& caps, const Shown& shown, bool alternate_screen,
                           int cursor_row) {
    std::string out = common_leave(caps);
    if (shown.region_top != 0) out += tparam(caps.csr, 0, shown.term_rows - 1);
    if (alternate_screen) {
        out += leave_alternate(caps);
        return out;
    }
    // The request to enlarge the window is of no use once the program has
    // ended: the shell gets a clean screen.
    if (shown.small) {
        out += clear_home(caps);
        return out;
    }
    int last = 0;
    if (shown.valid) {
        for (int r = 1; r <= screen_rows; ++r) {
            for (int c = 1; c <= screen_columns; ++c) {
                uint8_t ch = shown.page[console::cell_offset(c, r)];
                // Only text counts: rows that are merely coloured (a page
                // cleared to blue) must not push a message off the top.
                if (ch != 0 && ch != ' ' && ch != 255) {
                    last = r;
                    break;
                }
            }
        }
    }
    int row = std::max(last + 1, cursor_row);
    row -= shown.view_top - 1;  // a viewport may hide row 1
    // Nothing is erased: what the page shows below its last text (a failure
    // message's blue page) stays, as the farewell does.
    out += line_for_prompt(caps, row, shown.term_rows);
    return out;
}

std::string crash_sequence(const Caps& caps, bool alternate_screen, int term_rows) {
    std::string out = common_leave(caps);
    // The scroll region may be set: back to the whole window.
    if (term_rows > 0) out += tparam(caps.csr, 0, term_rows - 1);
    if (alternate_screen) out += leave_alternate(caps);
    else out += line_for_prompt(caps, screen_rows + 1, term_rows);
    return out;
}

}  // namespace terminal

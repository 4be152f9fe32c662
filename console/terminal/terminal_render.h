// The page renderer of the terminal backend as a pure function: what the
// terminal last showed, the page as it is now and the terminal's
// capabilities give the bytes that bring the terminal up to date. No file
// descriptor and no global state of the backend inside, so the output can be
// checked byte for byte in the tests and counted in the benchmarks.
#pragma once
#include <cstdint>
#include <string>

#include "console/screen/video.h"

namespace terminal {

// What the terminal can do, as terminfo strings (padding removed). The
// parametrised ones (cup, setaf, setab, ss) are terminfo templates.
struct Caps {
    std::string cup;                       // move to row %p1, column %p2 (from 0)
    std::string sgr0, bold, blink, rev, smul;
    std::string setaf, setab;              // foreground / background colour
    std::string clear, el, ed;             // clear screen, to end of line / screen
    std::string ech;                       // erase %p1 characters, the cursor stays
    std::string cuf;                       // cursor %p1 columns right
    std::string cr;                        // cursor to the first column
    std::string cub1;                      // cursor one column left
    std::string vpa;                       // cursor to row %p1 (from 0), same column
    std::string civis, cnorm;              // cursor off / on
    std::string ss;                        // DECSCUSR cursor style, empty when unknown
    std::string smcup, rmcup;              // enter / leave the alternate screen
    std::string csr;                       // scroll region rows %p1 to %p2 (from 0)
    std::string ind, ri;                   // scroll the region up / down one line
    // Save and restore the cursor with its colours (DEC's pair only: the
    // other one brings back the position alone).
    std::string sc, rc;
    std::string bel;
    int colors = 0;
    bool bce = false;          // erasing fills with the current background
    bool auto_margin = true;   // writing the last column wraps
    bool eat_newline = true;   // ... only when the next character comes (xenl)
    bool mouse = false;        // knows a mouse report (kmous)
};

// The xterm strings: the fallback when terminfo knows no entry for TERM, and
// the reference terminal of the tests and benchmarks.
Caps xterm_caps();

// How one cell looks on the terminal.
struct Style {
    int fg = -1;  // terminal colour, -1 default
    int bg = -1;
    bool bold = false, blink = false, reverse = false, underline = false;
    bool invisible = false;  // the glyph is shown as a blank
};
inline bool operator==(const Style& a, const Style& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
           a.reverse == b.reverse && a.underline == b.underline && a.invisible == b.invisible;
}

// PC colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 grey) to the terminal's ANSI colour number.
int ansi_color(int pc_color);

// The look of a PC attribute. Colour: foreground and background through the
// table, bright foregrounds as colours 8-15 with 16 colours or more, else
// bold; bit 7 blinks. Monochrome (the text mode 7 page): a bright
// foreground is bold, any background is reverse, foreground 1 on black is
// underlined, black on black is invisible; bit 7 blinks. A page of colour
// attributes shown without colour (mda_underline false: a program that
// draws in colours whatever the mode) is mapped the same way but never
// underlined: its blue is a colour, not the monochrome adapter's underline.
Style style_for(uint8_t attr, bool mono, int colors, bool mda_underline = true);

// The background the border (the terminal outside the page) is painted in.
Style border_style(uint8_t border, bool mono, int colors);

// DECSCUSR number for a cursor shape: start lines 0 to half the cell give a
// steady block (2), lower ones a steady underline (4). The cell has 8 lines
// in text mode 3 and 14 in mode 7.
int cursor_style_number(uint8_t start_line, int mode);

// The page as it should be shown.
struct Frame {
    const uint8_t* page = nullptr;  // console::video_size bytes
    bool mono = false;
    bool mda_underline = true;  // in monochrome, foreground 1 on black underlines
    int cursor_column = 1, cursor_row = 1;
    bool cursor_visible = true;
    int cursor_style = 4;  // DECSCUSR number
    uint8_t border = 0;
    int term_columns = console::screen_columns;
    int term_rows = console::screen_rows;
    // The page row a window one row short of the page hides while nothing
    // happens there: 1 or 25, whichever carries least for the program.
    int spare_row = console::screen_rows;
    // A view the program asked back (console::restore_view): the page row
    // for the window's first row, 1 or 2; 0 when none was asked.
    int requested_view_top = 0;
};

// The fewest rows a window may have: one short of the page, shown through
// a viewport that hides one edge row at a time.
constexpr int viewport_rows = console::screen_rows - 1;

// What the terminal shows now, as far as the renderer knows. A fresh value
// (or one passed to invalidate) makes the next render repaint everything.
struct Shown {
    bool valid = false;
    bool small = false;  // the request to enlarge the window is showing
    uint8_t page[console::video_size] = {};
    bool mono = false;
    uint8_t border = 0;
    int term_columns = 0, term_rows = 0;
    // Terminal state: unknown when *_known is false / position 0.
    bool style_known = false;
    Style style;
    int column = 0, row = 0;  // where the terminal cursor is, 1-based; 0 unknown
    int cursor_visible = -1;  // -1 unknown
    int cursor_style = -1;
    // The terminal's scroll region, terminal rows from 1; 0 when it is the
    // whole window (as at the start and after the leave sequence).
    int region_top = 0, region_bottom = 0;
    // The page row on the terminal's first row: 2 while a window one row
    // short hides row 1, else 1.
    int view_top = 1;
    // The cell the terminal saved with sc, with the style then current;
    // saved_row 0 when there is none the renderer can rely on.
    int saved_column = 0, saved_row = 0;
    Style saved_style;
    // The first row outside the scrolled band that the last scrolling step
    // changed; 0 when none.
    int changed_beside_scroll = 0;
};

void invalidate(Shown& shown);

// Appends to out the bytes that make the terminal show frame, and records
// the new state in shown. Appends nothing when nothing changed. When a band
// of rows has moved up or down by one line (a list scrolled), the terminal
// scrolls it and only the new line is sent; the scroll region stays set for
// the next step; cells beside the band that change step after step are
// reached through the terminal's saved cursor (sc, rc) where it keeps the
// colours too. Blank runs in one colour are erased (el, ech) where that is
// cheaper and the terminal erases in that colour. A window of 24 rows shows
// the page through a viewport: frame.spare_row is hidden until the cursor or
// a change reaches it, then the terminal scrolls the other edge row out. A
// terminal smaller than that gets a one-line request to enlarge it instead,
// and the full page when it is large enough again. A cursor outside the page
// is drawn at the nearest cell of it.
void render(const Caps& caps, Shown& shown, const Frame& frame, std::string& out);

// The request shown in a window smaller than 80x24 (UTF-8), and under it
// how to leave from there.
extern const char* const enlarge_request;
extern const char* const small_window_leave_hint;

// Bytes that give the terminal back: attributes reset, cursor shown in the
// terminal's own shape, mouse reporting, bracketed paste and Alt-as-Esc off,
// and either the alternate screen left (on a terminal without one, such as
// the Linux console: the screen cleared in its own colours, the cursor top
// left), or (on the normal screen) the cursor on the line below what the
// page shows, so the shell prompt comes after it; the page stays as shown.
std::string leave_sequence(const Caps& caps, const Shown& shown, bool alternate_screen,
                           int cursor_row);

// The same for the moment of a crash: nothing of the page is consulted, the
// cursor goes below the page (row 25, or the last row of a smaller window).
std::string crash_sequence(const Caps& caps, bool alternate_screen, int term_rows);

// A terminfo template with its parameters filled in.
std::string tparam(const std::string& tmpl, int p1, int p2 = 0);

}  // namespace terminal

// The page renderer: previous state + page + capabilities -> bytes.
#include "console/terminal/terminal_render.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/glyphs.h"

namespace terminal {

const char* const enlarge_request = u8"Kérem, nagyítsa az ablakot legalább 80×25 méretűre!";
const char* const small_window_leave_hint = u8"Kilépés: q vagy Ctrl+C";

namespace {

using console::screen_columns;
using console::screen_rows;

// Mouse reporting off (SGR form first, then the basic one), bracketed
// paste off, and Alt back to the terminal's own setting.
const char* const mouse_off = "\x1b[?1006l\x1b[?1000l";
const char* const paste_off = "\x1b[?2004l";
const char* const alt_esc_off = "\x1b[?1036l";

// The UTF-8 form of every code page byte; byte 0 shows blank.
const std::array<std::string, 256>& glyph_table() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int code = 0; code < 256; ++code) {
            char32_t ch = code == 0 ? U' ' : console::cp437_to_unicode(static_cast<uint8_t>(code));
            console::append_utf8(t[code], ch);
        }
        return t;
    }();
    return table;
}

bool blank_glyph(uint8_t ch, const Style& style) { return ch == 0 || ch == ' ' || style.invisible; }

const std::string& glyph_for(uint8_t ch, const Style& style) {
    return glyph_table()[blank_glyph(ch, style) ? ' ' : ch];
}

// Equal as far as the terminal's attributes go.
bool same_sgr(const Style& a, const Style& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
           a.reverse == b.reverse && a.underline == b.underline;
}

// A blank looks the same under `current` as under `wanted`: only what
// colours the cell's background matters.
bool blank_compatible(const Style& current, const Style& wanted) {
    if (current.bg != wanted.bg || current.reverse != wanted.reverse ||
        current.underline != wanted.underline)
        return false;
    if (wanted.reverse)
        return current.fg == wanted.fg && current.bold == wanted.bold && current.blink == wanted.blink;
    return true;
}

struct Writer {
    const Caps& caps;
    Shown& s;
    std::string& out;
    const Frame& frame;

    void reset_style() {
        out += caps.sgr0;
        s.style = Style{};
        s.style_known = true;
    }

    // Brings the terminal to `wanted`; a blank cell only needs what colours
    // its background.
    void set_style(const Style& wanted, bool blank) {
        if (s.style_known) {
            if (same_sgr(s.style, wanted)) return;
            if (blank && blank_compatible(s.style, wanted)) return;
        }
        const Style& c = s.style;
        bool need_reset = !s.style_known || (c.bold && !wanted.bold) || (c.blink && !wanted.blink) ||
                          (c.reverse && !wanted.reverse) || (c.underline && !wanted.underline) ||
                          (c.fg >= 0 && wanted.fg < 0) || (c.bg >= 0 && wanted.bg < 0);
        if (need_reset) reset_style();
        Style& cur = s.style;
        if (wanted.bold && !cur.bold) out += caps.bold;
        if (wanted.blink && !cur.blink) out += caps.blink;
        if (wanted.reverse && !cur.reverse) out += caps.rev;
        if (wanted.underline && !cur.underline) out += caps.smul;
        if (wanted.fg >= 0 && wanted.fg != cur.fg) out += tparam(caps.setaf, wanted.fg);
        if (wanted.bg >= 0 && wanted.bg != cur.bg) out += tparam(caps.setab, wanted.bg);
        cur = wanted;
        cur.invisible = false;
    }

    Style cell_style(int column, int row) const {
        return style_for(frame.page[console::cell_offset(column, row) + 1], frame.mono, caps.colors,
                         frame.mda_underline);
    }
    uint8_t cell_char(int column, int row) const { return frame.page[console::cell_offset(column, row)]; }

    // Moves the cursor to (column, row). On the same row a few cells to the
    // right, writing the cells in between again is cheaper than cup when
    // they show in the current style.
    void move_to(int column, int row) {
        if (s.row == row && s.column == column) return;
        std::string cup = tparam(caps.cup, row - 1, column - 1);
        if (s.row == row && s.column >= 1 && s.column < column && column <= screen_columns + 1 &&
            s.style_known) {
            std::string gap;
            bool ok = true;
            for (int c = s.column; c < column && ok; ++c) {
                Style st = cell_style(c, row);
                uint8_t ch = cell_char(c, row);
                ok = same_sgr(s.style, st) || (blank_glyph(ch, st) && blank_compatible(s.style, st));
                if (ok) gap += glyph_for(ch, st);
                ok = ok && gap.size() < cup.size();
            }
            if (ok) {
                out += gap;
                s.column = column;
                return;
            }
        }
        out += cup;
        s.row = row;
        s.column = column;
    }

    // The cursor after writing a character at `column`: on the last column
    // of the terminal it waits to wrap, so its position is not trusted.
    void advance(int column) {
        if (column >= frame.term_columns) {
            s.column = 0;
            s.row = 0;
        } else {
            s.column = column + 1;
        }
    }

    // A terminal that wraps at once would scroll after the bottom-right cell.
    bool unwritable_corner(int column, int row) const {
        return caps.auto_margin && !caps.eat_newline && column == frame.term_columns &&
               row == frame.term_rows;
    }

    void write_cell(int column, int row) {
        size_t at = console::cell_offset(column, row);
        s.page[at] = frame.page[at];
        s.page[at + 1] = frame.page[at + 1];
        if (unwritable_corner(column, row)) return;
        Style st = cell_style(column, row);
        uint8_t ch = cell_char(column, row);
        move_to(column, row);
        set_style(st, blank_glyph(ch, st));
        out += glyph_for(ch, st);
        advance(column);
    }

    void spaces_to_end(int from_column, int row) {
        int last = frame.term_columns;
        if (unwritable_corner(last, row)) --last;
        if (last >= from_column) out.append(static_cast<size_t>(last - from_column + 1), ' ');
        advance(last);
        if (last < frame.term_columns) s.column = s.row = 0;
    }

    // The terminal outside the page, in the border colour.
    void paint_border() {
        int cols = frame.term_columns, rows = frame.term_rows;
        if (cols <= screen_columns && rows <= screen_rows) return;
        set_style(border_style(frame.border, frame.mono, caps.colors), true);
        bool erase = caps.bce || s.style.bg < 0;
        if (cols > screen_columns) {
            for (int r = 1; r <= screen_rows; ++r) {
                move_to(screen_columns + 1, r);
                if (erase && !caps.el.empty()) out += caps.el;
                else spaces_to_end(screen_columns + 1, r);
            }
        }
        if (rows > screen_rows) {
            if (erase && !caps.ed.empty()) {
                move_to(1, screen_rows + 1);
                out += caps.ed;
            } else {
                for (int r = screen_rows + 1; r <= rows; ++r) {
                    move_to(1, r);
                    spaces_to_end(1, r);
                }
            }
        }
    }

    void clear_screen() {
        reset_style();
        if (!caps.clear.empty()) {
            out += caps.clear;
        } else {
            out += tparam(caps.cup, 0, 0);
            out += caps.ed;
        }
        s.row = 1;
        s.column = 1;
    }

    // UTF-8 text cut to the window's width.
    void write_cut(const char* text) {
        int shown_chars = 0;
        for (const char* p = text; *p; ++p) {
            bool starts_char = (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
            if (starts_char && shown_chars++ >= frame.term_columns) break;
            out.push_back(*p);
        }
    }

    void show_enlarge_request() {
        clear_screen();
        write_cut(enlarge_request);
        if (frame.term_rows >= 2) {
            out += tparam(caps.cup, 1, 0);
            write_cut(small_window_leave_hint);
        }
        if (!caps.civis.empty()) {
            out += caps.civis;
            s.cursor_visible = 0;
        }
        s.column = s.row = 0;
    }

    // Cells of row `row` of the page that equal row `from` of what is shown.
    int matching_cells(int row, int from) const {
        int n = 0;
        const uint8_t* want = frame.page + console::cell_offset(1, row);
        const uint8_t* have = s.page + console::cell_offset(1, from);
        for (int i = 0; i < screen_columns; ++i)
            if (want[2 * i] == have[2 * i] && want[2 * i + 1] == have[2 * i + 1]) ++n;
        return n;
    }

    // When a band of rows now shows what the rows one below (shift +1) or one
    // above (shift -1) showed, the terminal scrolls that band and the cell
    // diff afterwards sends little more than the line that came in.
    void scroll_moved_band() {
        if (caps.csr.empty() || caps.ind.empty() || caps.ri.empty()) return;
        int best_gain = 0, best_shift = 0, best_first = 0, best_last = 0;
        for (int shift : {1, -1}) {
            // The band of rows with the largest total gain (Kadane).
            int run = 0, run_first = 0;
            for (int r = 1; r <= screen_rows; ++r) {
                int from = r + shift;
                if (from < 1 || from > screen_rows) {
                    run = 0;
                    continue;
                }
                int gain = matching_cells(r, from) - matching_cells(r, r);
                if (run <= 0) {
                    run = 0;
                    run_first = r;
                }
                run += gain;
                if (run > best_gain) {
                    best_gain = run;
                    best_shift = shift;
                    best_first = run_first;
                    best_last = r;
                }
            }
        }
        // Scrolling costs a few sequences and a repainted line: worth it
        // only when it saves more than a line of cells.
        if (best_gain <= screen_columns) return;

        // The terminal's band: the rows that move and the one they leave.
        int top = best_shift > 0 ? best_first : best_first - 1;
        int bottom = best_shift > 0 ? best_last + 1 : best_last;
        out += tparam(caps.csr, top - 1, bottom - 1);
        if (best_shift > 0) {
            out += tparam(caps.cup, bottom - 1, 0);
            out += caps.ind;
        } else {
            out += tparam(caps.cup, top - 1, 0);
            out += caps.ri;
        }
        out += tparam(caps.csr, 0, frame.term_rows - 1);
        s.row = s.column = 0;  // setting the region homes the cursor

        // What the terminal shows now: the band moved, and a line that is
        // blank in some colour, marked so that every cell of it is sent.
        int fresh = best_shift > 0 ? bottom : top;
        uint8_t* rows = s.page;
        size_t band = static_cast<size_t>(bottom - top) * console::row_bytes;
        if (best_shift > 0)
            std::memmove(rows + console::cell_offset(1, top), rows + console::cell_offset(1, top + 1), band);
        else
            std::memmove(rows + console::cell_offset(1, top + 1), rows + console::cell_offset(1, top), band);
        uint8_t* line = rows + console::cell_offset(1, fresh);
        const uint8_t* want = frame.page + console::cell_offset(1, fresh);
        for (size_t i = 0; i < console::row_bytes; i += 2) line[i] = static_cast<uint8_t>(want[i] ^ 1);
        // The border beside the page moved with the rows; the new line's
        // part of it is painted again.
        if (frame.term_columns > screen_columns) {
            set_style(border_style(frame.border, frame.mono, caps.colors), true);
            move_to(screen_columns + 1, fresh);
            if ((caps.bce || s.style.bg < 0) && !caps.el.empty()) out += caps.el;
            else spaces_to_end(screen_columns + 1, fresh);
        }
    }

    void cursor() {
        // A cursor placed off the page (as programs hid it, below the last
        // row) is not shown: moving the terminal's cursor there would send
        // a position outside the window.
        const bool visible = frame.cursor_visible && frame.cursor_column >= 1 &&
                             frame.cursor_column <= screen_columns && frame.cursor_row >= 1 &&
                             frame.cursor_row <= screen_rows;
        if (visible) {
            move_to(frame.cursor_column, frame.cursor_row);
            if (!caps.ss.empty() && s.cursor_style != frame.cursor_style) {
                out += tparam(caps.ss, frame.cursor_style);
                s.cursor_style = frame.cursor_style;
            }
        }
        int want = visible ? 1 : 0;
        if (s.cursor_visible != want) {
            out += want ? caps.cnorm : caps.civis;
            s.cursor_visible = want;
        }
    }
};

}  // namespace

Caps xterm_caps() {
    Caps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.sgr0 = "\x1b(B\x1b[m";
    c.bold = "\x1b[1m";
    c.blink = "\x1b[5m";
    c.rev = "\x1b[7m";
    c.smul = "\x1b[4m";
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.clear = "\x1b[H\x1b[2J";
    c.el = "\x1b[K";
    c.ed = "\x1b[J";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.ss = "\x1b[%p1%d q";
    c.smcup = "\x1b[?1049h";
    c.rmcup = "\x1b[?1049l";
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = "\x1bM";
    c.bel = "\a";
    c.colors = 256;
    c.bce = true;
    c.mouse = true;
    return c;
}

int ansi_color(int pc_color) {
    static const int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return table[pc_color & 7];
}

Style style_for(uint8_t attr, bool mono, int colors, bool mda_underline) {
    Style st;
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    st.blink = (attr & 0x80) != 0;
    bool bright = (fg & 8) != 0;
    if (mono) {
        st.bold = bright;
        st.reverse = bg != 0;
        st.underline = mda_underline && bg == 0 && (fg & 7) == 1;
        st.invisible = bg == 0 && (fg & 7) == 0;
        return st;
    }
    st.fg = ansi_color(fg);
    if (bright) {
        if (colors >= 16) st.fg += 8;
        else st.bold = true;
    }
    st.bg = ansi_color(bg);
    return st;
}

Style border_style(uint8_t border, bool mono, int colors) {
    Style st;
    if (mono) return st;
    st.bg = ansi_color(border);
    if ((border & 8) && colors >= 16) st.bg += 8;
    return st;
}

int cursor_style_number(uint8_t start_line, int mode) {
    int lines = mode == console::mode_mono ? 14 : 8;
    return (start_line & 0x1F) <= lines / 2 ? 2 : 4;
}

void invalidate(Shown& shown) { shown.valid = false; }

void render(const Caps& caps, Shown& shown, const Frame& frame, std::string& out) {
    Writer w{caps, shown, out, frame};
    bool size_changed = shown.term_columns != frame.term_columns || shown.term_rows != frame.term_rows;
    shown.term_columns = frame.term_columns;
    shown.term_rows = frame.term_rows;

    if (frame.term_columns < screen_columns || frame.term_rows < screen_rows) {
        if (shown.small && !size_changed) return;
        w.show_enlarge_request();
        shown.small = true;
        shown.valid = false;
        return;
    }

    bool full = !shown.valid || shown.small || size_changed || shown.mono != frame.mono;
    if (full) {
        w.clear_screen();
        shown.small = false;
        shown.mono = frame.mono;
    } else {
        w.scroll_moved_band();
    }
    for (int r = 1; r <= screen_rows; ++r) {
        for (int c = 1; c <= screen_columns; ++c) {
            size_t at = console::cell_offset(c, r);
            if (!full && shown.page[at] == frame.page[at] && shown.page[at + 1] == frame.page[at + 1])
                continue;
            w.write_cell(c, r);
        }
    }
    if (full || shown.border != frame.border) {
        shown.border = frame.border;
        w.paint_border();
    }
    shown.valid = true;
    w.cursor();
}

namespace {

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
    // Nothing is erased: what the page shows below its last text (a failure
    // message's blue page) stays, as the farewell does.
    out += line_for_prompt(caps, row, shown.term_rows);
    return out;
}

std::string crash_sequence(const Caps& caps, bool alternate_screen, int term_rows) {
    std::string out = common_leave(caps);
    if (alternate_screen) out += leave_alternate(caps);
    else out += line_for_prompt(caps, screen_rows + 1, term_rows);
    return out;
}

}  // namespace terminal

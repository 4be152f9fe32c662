// The page renderer: previous state + page + capabilities -> bytes.
#include "console/terminal/terminal_render.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/text/glyphs.h"
#include "console/screen/viewport.h"

namespace terminal {

const char* const enlarge_request = u8"Kérem, nagyítsa az ablakot legalább 80×24 méretűre!";
const char* const small_window_leave_hint = u8"Kilépés: q vagy Ctrl+C";

namespace {

using console::screen_columns;
using console::screen_rows;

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

// Erasing (el, ech, clear, a scrolled-in line) gives blanks in the current
// background only, never reverse or underlined; and a terminal without bce
// erases in its default colours whatever the background.
bool erasable(const Style& st, const Caps& caps) {
    return !st.reverse && !st.underline && (caps.bce || st.bg < 0);
}

// A band of page rows that the terminal scrolls by `shift` lines (up when
// positive); no scroll when shift is 0.
struct ScrollPlan {
    int top = 0, bottom = 0, shift = 0;
};

struct Writer {
    static constexpr int max_ordered = 4;  // rows whose order is chosen

    const Caps& caps;
    Shown& s;
    std::string& out;
    const Frame& frame;
    // The page rows this step scrolls; 0 when it scrolls none.
    int band_top = 0, band_bottom = 0;
    int first_beside_band = 0;  // the first row outside them this step writes

    // Page rows are drawn on terminal rows shifted by the viewport.
    int term_row(int page_row) const { return page_row - s.view_top + 1; }
    int first_row() const { return s.view_top; }
    int last_row() const { return std::min(screen_rows, s.view_top + frame.term_rows - 1); }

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

    Style style_at(const uint8_t* page, int column, int row) const {
        return style_for(page[console::cell_offset(column, row) + 1], frame.mono, caps.colors,
                         frame.mda_underline);
    }
    Style cell_style(int column, int row) const { return style_at(frame.page, column, row); }
    uint8_t cell_char(int column, int row) const { return frame.page[console::cell_offset(column, row)]; }
    bool cell_blank(int column, int row) const { return blank_glyph(cell_char(column, row), cell_style(column, row)); }

    // The terminal already shows the page's cell: the same bytes, or two
    // blanks that look alike.
    bool cell_shown(int column, int row) const {
        size_t at = console::cell_offset(column, row);
        if (s.page[at] == frame.page[at] && s.page[at + 1] == frame.page[at + 1]) return true;
        Style have = style_at(s.page, column, row), want = cell_style(column, row);
        return blank_glyph(s.page[at], have) && blank_glyph(frame.page[at], want) &&
               blank_compatible(have, want) && blank_compatible(want, have);
    }
    void record_cell(int column, int row) {
        size_t at = console::cell_offset(column, row);
        s.page[at] = frame.page[at];
        s.page[at + 1] = frame.page[at + 1];
    }
    // What the terminal shows at a cell is not the page's: it is sent again.
    void mark_stale(int column, int row) {
        size_t at = console::cell_offset(column, row);
        s.page[at] = static_cast<uint8_t>(frame.page[at] ^ 1);
        s.page[at + 1] = frame.page[at + 1];
    }

    // The look of a cell the terminal has just erased, given the current
    // style (already made erasable by prepare_erase).
    Style erased_look() const {
        Style st;
        if (caps.bce) st.bg = s.style.bg;
        return st;
    }
    // Before an erase: the style `look` when it can be erased in, else one
    // without reverse and underline, so the erased cells are plain blanks.
    void prepare_erase(const Style* look) {
        if (look != nullptr && erasable(*look, caps)) {
            set_style(*look, true);
            return;
        }
        if (!s.style_known || s.style.reverse || s.style.underline) reset_style();
    }
    // A row the terminal has just erased: its blanks of the erased look are
    // shown, everything else is to be sent.
    void row_erased(int row) {
        Style look = erased_look();
        for (int c = 1; c <= screen_columns; ++c) {
            Style want = cell_style(c, row);
            if (blank_glyph(cell_char(c, row), want) && !want.reverse && !want.underline && want.bg == look.bg)
                record_cell(c, row);
            else
                mark_stale(c, row);
        }
    }
    // The most frequent look of the erasable blanks of the given rows of the
    // page, when there is one.
    bool common_blank_look(int first, int last, Style& look) const {
        int count[256] = {};
        for (int r = first; r <= last; ++r)
            for (int c = 1; c <= screen_columns; ++c) {
                Style st = cell_style(c, r);
                if (blank_glyph(cell_char(c, r), st) && erasable(st, caps))
                    ++count[frame.page[console::cell_offset(c, r) + 1]];
            }
        int best = 0;
        for (int a = 1; a < 256; ++a)
            if (count[a] > count[best]) best = a;
        if (count[best] == 0) return false;
        look = style_for(static_cast<uint8_t>(best), frame.mono, caps.colors);
        return true;
    }

    std::string cup(int column, int row) const { return tparam(caps.cup, term_row(row) - 1, column - 1); }

    // A move along the current row from s.column to `column` without
    // rewriting cells: a carriage return, a few steps left, a move right.
    std::string along_row(int column) const {
        std::string best;
        auto consider = [&](const std::string& way) {
            if (!way.empty() && (best.empty() || way.size() < best.size())) best = way;
        };
        if (column == 1) consider(caps.cr);
        if (column < s.column && s.column - column <= 4 && !caps.cub1.empty()) {
            std::string left;
            for (int k = column; k < s.column; ++k) left += caps.cub1;
            consider(left);
        }
        if (column > s.column && !caps.cuf.empty()) consider(tparam(caps.cuf, column - s.column));
        return best;
    }

    // Moves the cursor to (column, row): the cheapest of an absolute move,
    // a move along the row (or to another row in the same column, then
    // along it), and (a few cells to the right) writing the cells in
    // between again when they show in the current style.
    void move_to(int column, int row) {
        if (s.row == row && s.column == column) return;
        std::string best = cup(column, row);
        if (s.row >= 1 && s.row != row && s.column >= 1 && !caps.vpa.empty()) {
            std::string down = tparam(caps.vpa, term_row(row) - 1);
            if (column != s.column) {
                std::string along = along_row(column);
                down = along.empty() ? std::string() : down + along;
            }
            if (!down.empty() && down.size() < best.size()) best = down;
        }
        if (s.row == row && s.column >= 1 && s.column != column) {
            std::string along = along_row(column);
            if (!along.empty() && along.size() < best.size()) best = along;
            if (s.column < column && column <= screen_columns + 1 && s.style_known) {
                std::string gap;
                bool ok = true;
                for (int c = s.column; c < column && ok; ++c) {
                    Style st = cell_style(c, row);
                    uint8_t ch = cell_char(c, row);
                    ok = same_sgr(s.style, st) || (blank_glyph(ch, st) && blank_compatible(s.style, st));
                    if (ok) gap += glyph_for(ch, st);
                    ok = ok && gap.size() < best.size();
                }
                if (ok) best = gap;
            }
        }
        out += best;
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

    // A terminal that wraps at once would scroll after the last cell of the
    // window or of the scroll region.
    bool wraps_at_once(int column) const {
        return caps.auto_margin && !caps.eat_newline && column == frame.term_columns;
    }
    bool unwritable_corner(int column, int row) const {
        if (!wraps_at_once(column)) return false;
        int t = term_row(row);
        return t == frame.term_rows || (s.region_top > 0 && t == s.region_bottom);
    }

    void write_cell(int column, int row) {
        record_cell(column, row);
        // The last cell of the region's last row: the region goes first.
        if (wraps_at_once(column) && s.region_top > 0 && term_row(row) == s.region_bottom) whole_region();
        if (unwritable_corner(column, row)) {
            // Not what the terminal shows: a scroll may bring it into reach.
            mark_stale(column, row);
            return;
        }
        Style st = cell_style(column, row);
        uint8_t ch = cell_char(column, row);
        bool blank = blank_glyph(ch, st);
        if (saved_point_near(column, row)) {
            size_t plain = trial([&](Writer& sim) {
                sim.move_to(column, row);
                sim.set_style(st, blank);
            });
            size_t back = trial([&](Writer& sim) {
                sim.restore_point();
                sim.move_to(column, row);
                sim.set_style(st, blank);
            });
            if (back < plain) restore_point();
        }
        move_to(column, row);
        set_style(st, blank);
        if (worth_saving(row)) save_point();
        if (outside_band(row) && first_beside_band == 0) first_beside_band = row;
        out += glyph_for(ch, st);
        advance(column);
    }

    // A reader scrolls line after line, and beside each new line the same
    // few cells change outside the scrolled band (a line counter). When a
    // second step in a row changes them, the terminal saves the cursor there
    // with its colours, and the steps after it come back with one short
    // restore instead of a move and a colour.
    bool outside_band(int row) const { return band_top > 0 && (row < band_top || row > band_bottom); }
    bool worth_saving(int row) const {
        return !caps.sc.empty() && outside_band(row) && row == s.changed_beside_scroll && s.saved_row != row;
    }
    void save_point() {
        out += caps.sc;
        s.saved_column = s.column;
        s.saved_row = s.row;
        s.saved_style = s.style;
    }
    bool saved_point_near(int column, int row) const {
        return !caps.rc.empty() && s.saved_row == row && !(s.row == row && s.column == column);
    }
    void restore_point() {
        out += caps.rc;
        s.column = s.saved_column;
        s.row = s.saved_row;
        s.style = s.saved_style;
        s.style_known = true;
    }
    void forget_point() { s.saved_row = s.saved_column = 0; }

    // Sends the cells of a row that the terminal does not show yet. A run of
    // blanks in one look is erased instead of written when that is shorter:
    // to the end of the line with el, inside the line with ech.
    void write_row(int row) {
        for (int c = 1; c <= screen_columns; ++c) {
            if (cell_shown(c, row)) continue;
            Style st = cell_style(c, row);
            if (!cell_blank(c, row) || !erasable(st, caps)) {
                write_cell(c, row);
                continue;
            }
            int end = c, last_stale = c;
            while (end < screen_columns && cell_blank(end + 1, row) &&
                   blank_compatible(st, cell_style(end + 1, row)) && blank_compatible(cell_style(end + 1, row), st)) {
                ++end;
                if (!cell_shown(end, row)) last_stale = end;
            }
            int written = last_stale - c + 1;  // bytes the blanks take when written
            bool to_eol = end == screen_columns && frame.term_columns == screen_columns && !caps.el.empty();
            if (to_eol && caps.el.size() < static_cast<size_t>(written)) {
                move_to(c, row);
                set_style(st, true);
                out += caps.el;
                for (int k = c; k <= screen_columns; ++k) record_cell(k, row);
                break;
            }
            std::string ech = caps.ech.empty() ? std::string() : tparam(caps.ech, written);
            // After ech the cursor stays: count a move to the right after it.
            bool more = last_stale < screen_columns;
            size_t ech_cost = ech.size() + (more ? tparam(caps.cuf, 10).size() : 0);
            if (!ech.empty() && ech_cost < static_cast<size_t>(written)) {
                move_to(c, row);
                set_style(st, true);
                out += ech;
                for (int k = c; k <= last_stale; ++k) record_cell(k, row);
                c = last_stale;
                continue;
            }
            for (int k = c; k <= last_stale; ++k)
                if (!cell_shown(k, row)) write_cell(k, row);
            c = last_stale;
        }
    }

    void spaces_to_end(int from_column, int row) {
        int last = frame.term_columns;
        if (unwritable_corner(last, row)) --last;
        if (last >= from_column) out.append(static_cast<size_t>(last - from_column + 1), ' ');
        advance(last);
        if (last < frame.term_columns) s.column = s.row = 0;
    }

    // The border beside one page row.
    void paint_border_beside(int row) {
        set_style(border_style(frame.border, frame.mono, caps.colors), true);
        move_to(screen_columns + 1, row);
        if ((caps.bce || s.style.bg < 0) && !caps.el.empty()) out += caps.el;
        else spaces_to_end(screen_columns + 1, row);
    }

    // The terminal outside the page, in the border colour.
    void paint_border() {
        int cols = frame.term_columns, rows = frame.term_rows;
        if (cols <= screen_columns && rows <= screen_rows) return;
        if (cols > screen_columns)
            for (int r = first_row(); r <= last_row(); ++r) paint_border_beside(r);
        if (rows > screen_rows) {
            set_style(border_style(frame.border, frame.mono, caps.colors), true);
            bool erase = caps.bce || s.style.bg < 0;
            if (erase && !caps.ed.empty()) {
                out += tparam(caps.cup, screen_rows, 0);
                out += caps.ed;
                s.row = s.column = 0;
            } else {
                for (int r = screen_rows + 1; r <= rows; ++r) {
                    out += tparam(caps.cup, r - 1, 0);
                    s.row = s.column = 0;
                    spaces_to_end(1, r);
                }
            }
        }
    }

    // The scroll region back to the whole window.
    void whole_region() {
        if (s.region_top == 0) return;
        out += tparam(caps.csr, 0, frame.term_rows - 1);
        s.region_top = s.region_bottom = 0;
        s.row = s.column = 0;  // setting the region homes the cursor
    }
    // The scroll region to terminal rows top..bottom, left set afterwards.
    void region(int top, int bottom) {
        if (top == 1 && bottom == frame.term_rows) {
            whole_region();
            return;
        }
        if (s.region_top == top && s.region_bottom == bottom) return;
        out += tparam(caps.csr, top - 1, bottom - 1);
        s.region_top = top;
        s.region_bottom = bottom;
        s.row = s.column = 0;
    }

    // Clears the terminal, in the look of the page's most common blanks when
    // the terminal erases in it, and records which cells that already shows.
    void clear_page() {
        whole_region();
        reset_style();
        // A terminal that was cleared may have been reset or left meanwhile.
        forget_point();
        Style look;
        bool have = common_blank_look(first_row(), last_row(), look);
        prepare_erase(have ? &look : nullptr);
        if (!caps.clear.empty()) {
            out += caps.clear;
        } else {
            out += tparam(caps.cup, 0, 0);
            out += caps.ed;
        }
        s.row = first_row();
        s.column = 1;
        for (int r = first_row(); r <= last_row(); ++r) row_erased(r);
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
        whole_region();
        reset_style();
        if (!caps.clear.empty()) {
            out += caps.clear;
        } else {
            out += tparam(caps.cup, 0, 0);
            out += caps.ed;
        }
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

    // Scrolls the terminal's rows top..bottom (page rows) by `shift` lines:
    // up (shift > 0, lines come in at the bottom) or down (shift < 0). The
    // lines that come in are erased in the look of those rows' page blanks
    // where the terminal can; the cursor is left at the first cell of the
    // last line to come in.
    void scroll_rows(int top, int bottom, int shift) {
        if (bottom - top + 1 == frame.term_rows) whole_region();
        else region(term_row(top), term_row(bottom));
        const int lines = shift > 0 ? shift : -shift;
        const int fresh_first = shift > 0 ? bottom - lines + 1 : top;
        const int fresh_last = fresh_first + lines - 1;
        Style look;
        bool have = common_blank_look(fresh_first, fresh_last, look);
        prepare_erase(have ? &look : nullptr);
        move_to(1, shift > 0 ? bottom : top);
        for (int i = 0; i < lines; ++i) out += shift > 0 ? caps.ind : caps.ri;
        // An index with a newline translation also lands in column 1.
        s.row = shift > 0 ? bottom : top;
        s.column = 1;
        uint8_t* rows = s.page;
        size_t band = static_cast<size_t>(bottom - top + 1 - lines) * console::row_bytes;
        if (shift > 0)
            std::memmove(rows + console::cell_offset(1, top), rows + console::cell_offset(1, top + lines), band);
        else
            std::memmove(rows + console::cell_offset(1, top + lines), rows + console::cell_offset(1, top), band);
        for (int r = fresh_first; r <= fresh_last; ++r) {
            row_erased(r);
            // The border beside the page moved with the rows; the new lines'
            // part of it is painted again.
            if (frame.term_columns > screen_columns) paint_border_beside(r);
        }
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

    // When a band of rows now shows what the rows one to three below (shift
    // +1..+3) or above (shift -1..-3) showed, the terminal scrolls that band
    // and the cell diff afterwards sends little more than the lines that
    // came in: a list moved a line by a key, or three by a wheel step. The
    // band and the shift, or a shift of 0 when no scroll pays.
    ScrollPlan plan_scroll() const {
        if (caps.csr.empty() || caps.ind.empty() || caps.ri.empty()) return {};
        // Scrolling costs a few sequences and a repainted line for each line
        // that comes in: worth it only when it saves more cells than that.
        int best_gain = 0, best_shift = 0, best_first = 0, best_last = 0;
        for (int shift : {1, -1, 2, -2, 3, -3}) {
            const int cost = screen_columns * (shift > 0 ? shift : -shift);
            // The band of rows with the largest total gain (Kadane).
            int run = 0, run_first = 0;
            for (int r = first_row(); r <= last_row(); ++r) {
                int from = r + shift;
                if (from < first_row() || from > last_row()) {
                    run = 0;
                    continue;
                }
                int gain = matching_cells(r, from) - matching_cells(r, r);
                if (run <= 0) {
                    run = 0;
                    run_first = r;
                }
                run += gain;
                if (run - cost > best_gain) {
                    best_gain = run - cost;
                    best_shift = shift;
                    best_first = run_first;
                    best_last = r;
                }
            }
        }
        if (best_gain <= 0) return {};
        // The terminal's band: the rows that move and the ones they leave.
        ScrollPlan plan;
        plan.top = best_shift > 0 ? best_first : best_first + best_shift;
        plan.bottom = best_shift > 0 ? best_last + best_shift : best_last;
        plan.shift = best_shift;
        return plan;
    }

    // In a window one row short, the page row on the terminal's first row:
    // the spare row stays hidden until the cursor or a change stands on it;
    // then the other edge row goes until the same happens there.
    int choose_view_top(bool full) const {
        console::ViewStep step;
        step.window_rows = frame.term_rows;
        step.spare_row = frame.spare_row;
        step.current_top = s.view_top;
        step.repaint = full;
        step.cursor_visible = frame.cursor_visible;
        step.cursor_row = frame.cursor_row;
        step.requested_top = frame.requested_view_top;
        if (!full && frame.term_rows < screen_rows) {
            step.top_row_changed = row_changed(1);
            step.bottom_row_changed = row_changed(screen_rows);
        }
        return console::next_view_top(step);
    }

    // Brings the hidden edge row into view: the terminal scrolls its rows
    // one line and the row that came in is sent by the diff.
    void switch_view(int new_top) {
        if (new_top == s.view_top) return;
        if (caps.ind.empty() || caps.ri.empty()) {
            s.view_top = new_top;
            clear_page();
            return;
        }
        whole_region();
        forget_point();  // it was saved on a terminal row that now shows another page row
        int old_top = s.view_top;
        s.view_top = new_top;
        s.row = s.column = 0;
        Style look;
        int fresh = new_top == 1 ? 1 : screen_rows;
        bool have = common_blank_look(fresh, fresh, look);
        prepare_erase(have ? &look : nullptr);
        if (new_top < old_top) {
            out += tparam(caps.cup, 0, 0);
            out += caps.ri;
        } else {
            out += tparam(caps.cup, frame.term_rows - 1, 0);
            out += caps.ind;
        }
        s.row = fresh;
        s.column = 1;
        row_erased(fresh);
        if (frame.term_columns > screen_columns) paint_border_beside(fresh);
    }

    bool row_changed(int row) const {
        for (int c = 1; c <= screen_columns; ++c)
            if (!cell_shown(c, row)) return true;
        return false;
    }

    // Bytes that writing `rows` in this order and placing the cursor would
    // send from the present state; nothing is recorded.
    // Changed rows from `first` to `last` into rows (page order); the
    // count, or -1 when there are more than max.
    int changed_rows(int first, int last, int* rows, int max) const {
        int count = 0;
        for (int r = first; r <= last; ++r) {
            if (!row_changed(r)) continue;
            if (count == max) return -1;
            rows[count++] = r;
        }
        return count;
    }

    // Bytes that `steps` would send from the present state; nothing is
    // recorded.
    template <typename Steps>
    size_t trial(Steps steps) const {
        Shown copy = s;
        std::string bytes;
        Writer sim{caps, copy, bytes, frame, band_top, band_bottom, first_beside_band};
        steps(sim);
        return bytes.size();
    }

    // The rows in the order that costs fewest bytes to write them, place
    // the cursor and (after a scroll, next_row > 0) come back to where the
    // scroll starts: a reader scrolls line after line, and the next step
    // begins there.
    void best_order(int* rows, int count, int next_row) const {
        if (count < 2) return;
        auto cost = [&](const int* order) {
            return trial([&](Writer& sim) {
                for (int i = 0; i < count; ++i) sim.write_row(order[i]);
                sim.finish(next_row);
            });
        };
        int best[max_ordered];
        std::copy(rows, rows + count, best);
        size_t best_cost = cost(rows);
        while (std::next_permutation(rows, rows + count)) {
            size_t c = cost(rows);
            if (c < best_cost) {
                best_cost = c;
                std::copy(rows, rows + count, best);
            }
        }
        std::copy(best, best + count, rows);
    }

    // The cursor placed, and for the cost of an order the move to next_row.
    void finish(int next_row) {
        cursor();
        if (next_row > 0 && !frame.cursor_visible) move_to(1, next_row);
    }

    // Scrolls the band of the plan and sends every changed row. A step
    // that changes a few rows (a scrolled-in line and a line counter) takes
    // them in the order that costs the fewest cursor moves and colour
    // changes, the rows outside the band before or after the scroll, as is
    // cheaper. Any more rows go from top to bottom, where that order is as
    // good as any.
    void scroll_and_write(const ScrollPlan& plan) {
        int outside[max_ordered];
        int n_outside = 0;
        band_top = plan.shift != 0 ? plan.top : 0;
        band_bottom = plan.shift != 0 ? plan.bottom : 0;
        if (plan.shift != 0) {
            int above = changed_rows(first_row(), plan.top - 1, outside, max_ordered);
            int below = above < 0 ? -1
                                  : changed_rows(plan.bottom + 1, last_row(), outside + above,
                                                 max_ordered - above);
            n_outside = above < 0 || below < 0 ? -1 : above + below;
            int scroll_row = plan.shift > 0 ? plan.bottom : plan.top;
            if (n_outside > 0) {
                size_t after = trial([&](Writer& sim) { sim.scroll_then_rows(plan, scroll_row); });
                size_t before = trial([&](Writer& sim) {
                    for (int i = 0; i < n_outside; ++i) sim.write_row(outside[i]);
                    sim.scroll_then_rows(plan, scroll_row);
                });
                if (before < after)
                    for (int i = 0; i < n_outside; ++i) write_row(outside[i]);
            }
            scroll_then_rows(plan, scroll_row, false);
            s.changed_beside_scroll = first_beside_band;
            return;
        }
        scroll_then_rows(plan, 0, false);
    }

    // The scroll of the plan (when it has one), then the changed rows in
    // the best order; `finishing` places the cursor as a trial does.
    void scroll_then_rows(const ScrollPlan& plan, int next_row, bool finishing = true) {
        if (plan.shift != 0) scroll_rows(plan.top, plan.bottom, plan.shift);
        int rows[max_ordered];
        int count = changed_rows(first_row(), last_row(), rows, max_ordered);
        if (count < 0) {
            for (int r = first_row(); r <= last_row(); ++r) write_row(r);
        } else {
            best_order(rows, count, next_row);
            for (int i = 0; i < count; ++i) write_row(rows[i]);
        }
        if (finishing) finish(next_row);
    }

    void cursor() {
        if (frame.cursor_visible) {
            move_to(frame.cursor_column, frame.cursor_row);
            if (!caps.ss.empty() && s.cursor_style != frame.cursor_style) {
                out += tparam(caps.ss, frame.cursor_style);
                s.cursor_style = frame.cursor_style;
            }
        }
        int want = frame.cursor_visible ? 1 : 0;
        if (s.cursor_visible != want) {
            out += want ? caps.cnorm : caps.civis;
            s.cursor_visible = want;
        }
    }
};

}  // namespace

void invalidate(Shown& shown) { shown.valid = false; }

void render(const Caps& caps, Shown& shown, const Frame& given, std::string& out) {
    if (given.page == nullptr) return;
    // render() is public: a cursor outside the page is drawn at the nearest
    // cell of it, never used to address the page.
    Frame frame = given;
    frame.cursor_column = std::clamp(frame.cursor_column, 1, screen_columns);
    frame.cursor_row = std::clamp(frame.cursor_row, 1, screen_rows);
    if (frame.spare_row != 1) frame.spare_row = screen_rows;

    Writer w{caps, shown, out, frame};
    bool size_changed = shown.term_columns != frame.term_columns || shown.term_rows != frame.term_rows;
    shown.term_columns = frame.term_columns;
    shown.term_rows = frame.term_rows;

    if (frame.term_columns < screen_columns || frame.term_rows < viewport_rows) {
        if (shown.small && !size_changed) return;
        w.show_enlarge_request();
        shown.small = true;
        shown.valid = false;
        return;
    }

    bool full = !shown.valid || shown.small || size_changed || shown.mono != frame.mono;
    int view_top = w.choose_view_top(full);
    if (full) {
        shown.view_top = view_top;
        w.clear_page();
        shown.small = false;
        shown.mono = frame.mono;
        w.scroll_and_write({});
    } else {
        w.switch_view(view_top);
        w.scroll_and_write(w.plan_scroll());
    }
    // The hidden row is kept as the page had it, so that a change there is seen.
    for (int r = 1; r <= screen_rows; ++r)
        if (r < w.first_row() || r > w.last_row())
            for (int c = 1; c <= screen_columns; ++c) w.record_cell(c, r);
    if (full || shown.border != frame.border) {
        shown.border = frame.border;
        w.paint_border();
    }
    shown.valid = true;
    w.cursor();
}

}  // namespace terminal

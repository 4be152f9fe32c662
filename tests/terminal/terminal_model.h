// A small xterm: it replays the bytes the renderer sends (cursor moves, SGR,
// erases, the scroll region, index and reverse index, the saved cursor,
// UTF-8 text) on a grid of cells, erasing in the current background or, for
// a terminal without bce, in the default colours; and tells whether the grid
// shows a page. It reports the first thing it did not expect instead of
// failing a test, so the renderer's tests (render_model.h) and its fuzz
// target share it.
#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "console/terminal/terminal_render.h"

namespace terminal_model {

using terminal::Style;

struct Cell {
    char32_t ch = U' ';
    Style sgr;
};

struct Model {
    int cols, rows;
    std::vector<Cell> grid;
    int x = 0, y = 0;  // 0-based
    bool wrap_pending = false;
    Style sgr;
    struct Saved {
        int x = 0, y = 0;
        bool wrap_pending = false;
        Style sgr;
    } saved;  // what DECSC keeps and DECRC brings back
    bool cursor_visible = true;
    int cursor_style = 0;
    int top = 0, bottom = 0;  // scroll region, 0-based rows
    bool bce = true;          // erasing fills with the current background
    std::string error;        // the first unexpected thing, empty while none

    Model(int c, int r, bool erase_in_background = true)
        : cols(c), rows(r), grid(static_cast<size_t>(c * r)), bottom(r - 1), bce(erase_in_background) {}

    void fail(const std::string& what) {
        if (error.empty()) error = what;
    }

    // Moves rows top..bottom of the region one line up or down; the line
    // that comes in is blank in the current background.
    void scroll_region(int dir) {
        auto row_at = [&](int r) { return grid.begin() + static_cast<long>(r) * cols; };
        if (dir > 0) std::copy(row_at(top + 1), row_at(bottom + 1), row_at(top));
        else std::copy_backward(row_at(top), row_at(bottom), row_at(bottom + 1));
        int fresh = dir > 0 ? bottom : top;
        erase(fresh * cols, (fresh + 1) * cols);
    }
    void line_feed() {
        wrap_pending = false;
        if (y == bottom) scroll_region(1);
        else if (y < rows - 1) ++y;
    }
    void reverse_index() {
        wrap_pending = false;
        if (y == top) scroll_region(-1);
        else if (y > 0) --y;
    }
    Cell& at(int col, int row) { return grid[static_cast<size_t>((row - 1) * cols + col - 1)]; }

    void erase(int from, int to) {
        for (int i = from; i < to; ++i) {
            grid[static_cast<size_t>(i)] = Cell{};
            // xterm erases in the current background; a terminal without
            // bce in its default colours.
            if (bce) grid[static_cast<size_t>(i)].sgr.bg = sgr.bg;
        }
    }
    void sgr_param(int p) {
        if (p == 0) sgr = Style{};
        else if (p == 1) sgr.bold = true;
        else if (p == 4) sgr.underline = true;
        else if (p == 5) sgr.blink = true;
        else if (p == 7) sgr.reverse = true;
        else if (p >= 30 && p <= 37) sgr.fg = p - 30;
        else if (p >= 40 && p <= 47) sgr.bg = p - 40;
        else if (p >= 90 && p <= 97) sgr.fg = p - 90 + 8;
        else if (p >= 100 && p <= 107) sgr.bg = p - 100 + 8;
        else fail("unexpected SGR " + std::to_string(p));
    }
    void put(char32_t ch) {
        if (wrap_pending) {
            x = 0;
            if (++y >= rows) fail("the page made the terminal scroll");
            wrap_pending = false;
        }
        if (y >= rows || y < 0 || x < 0 || x >= cols) {
            fail("text written outside the terminal");
            return;
        }
        Cell& c = grid[static_cast<size_t>(y * cols + x)];
        c.ch = ch;
        c.sgr = sgr;
        if (x == cols - 1) wrap_pending = true;
        else ++x;
    }
    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size() && error.empty()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '(') {
                i += 3;  // charset designation
            } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
                reverse_index();
                i += 2;
            } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '7') {
                saved = Saved{x, y, wrap_pending, sgr};
                i += 2;
            } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '8') {
                x = saved.x;
                y = saved.y;
                wrap_pending = saved.wrap_pending;
                sgr = saved.sgr;
                i += 2;
            } else if (b == '\n') {
                line_feed();
                ++i;
            } else if (b == '\b') {
                if (x > 0) --x;
                wrap_pending = false;
                ++i;
            } else if (b == '\r') {
                x = 0;
                wrap_pending = false;
                ++i;
            } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t j = i + 2;
                bool priv = j < bytes.size() && bytes[j] == '?';
                if (priv) ++j;
                std::vector<int> params;
                int cur = -1;
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';' ||
                                            bytes[j] == ' ')) {
                    if (bytes[j] == ';') {
                        params.push_back(cur < 0 ? 0 : cur);
                        cur = -1;
                    } else if (bytes[j] != ' ') {
                        cur = std::min((cur < 0 ? 0 : cur * 10) + (bytes[j] - '0'), 99999);
                    }
                    ++j;
                }
                params.push_back(cur < 0 ? 0 : cur);
                if (j >= bytes.size()) {
                    fail("cut sequence");
                    return;
                }
                char final = bytes[j];
                i = j + 1;
                if (priv) {
                    if (params[0] == 25) cursor_visible = final == 'h';
                    continue;
                }
                switch (final) {
                case 'H':
                    y = (params.size() > 0 && params[0] > 0 ? params[0] : 1) - 1;
                    x = (params.size() > 1 && params[1] > 0 ? params[1] : 1) - 1;
                    if (y >= rows || x >= cols) fail("cursor moved outside the terminal");
                    wrap_pending = false;
                    break;
                case 'd':  // to a row, the column stays
                    y = (params[0] > 0 ? params[0] : 1) - 1;
                    if (y >= rows) fail("cursor moved outside the terminal");
                    wrap_pending = false;
                    break;
                case 'm':
                    for (int p : params) sgr_param(p);
                    break;
                case 'K':
                    erase(y * cols + x, (y + 1) * cols);
                    break;
                case 'X':  // erase characters; the cursor stays
                    erase(y * cols + x, y * cols + std::min(cols, x + std::max(1, params[0])));
                    break;
                case 'C':
                    x = std::min(cols - 1, x + std::max(1, params[0]));
                    wrap_pending = false;
                    break;
                case 'J':
                    erase(params[0] == 2 ? 0 : y * cols + x, rows * cols);
                    break;
                case 'q':
                    cursor_style = params[0];
                    break;
                case 'r':  // scroll region; the cursor goes home
                    top = (params.size() > 0 && params[0] > 0 ? params[0] : 1) - 1;
                    bottom = (params.size() > 1 && params[1] > 0 ? params[1] : rows) - 1;
                    if (top >= bottom || bottom >= rows) fail("scroll region outside the terminal");
                    x = y = 0;
                    wrap_pending = false;
                    break;
                default:
                    fail(std::string("unexpected final byte ") + final);
                }
            } else if (b < 0x20) {
                fail("unexpected control byte " + std::to_string(int(b)));
                ++i;
            } else {
                char32_t ch = 0;
                size_t len = console::decode_utf8(bytes, i, ch);
                if (len == 0) {
                    fail("broken UTF-8 at " + std::to_string(i));
                    return;
                }
                put(ch);
                i += len;
            }
        }
    }
};

inline std::string at_cell(const char* what, int col, int row) {
    return std::string(what) + " at cell " + std::to_string(col) + "," + std::to_string(row);
}

// How the model's cell differs from the page cell, or "".
inline std::string cell_mismatch(Model& m, const uint8_t* page, int col, int row, bool mono, int colors) {
    uint8_t ch = page[console::cell_offset(col, row)];
    uint8_t attr = page[console::cell_offset(col, row) + 1];
    Style want = terminal::style_for(attr, mono, colors);
    bool blank = ch == 0 || ch == ' ' || want.invisible;
    char32_t glyph = blank ? U' ' : console::cp437_to_unicode(ch);
    const Cell& got = m.at(col, row);
    if (got.ch != glyph) return at_cell("character", col, row);
    if (got.sgr.bg != want.bg) return at_cell("background", col, row);
    if (got.sgr.reverse != want.reverse) return at_cell("reverse", col, row);
    if (got.sgr.underline != want.underline) return at_cell("underline", col, row);
    if (!blank || want.reverse) {
        if (got.sgr.fg != want.fg) return at_cell("foreground", col, row);
        if (got.sgr.bold != want.bold) return at_cell("bold", col, row);
        if (got.sgr.blink != want.blink) return at_cell("blink", col, row);
    }
    return "";
}

// How the model differs from the frame (page, border and cursor), or "".
// The model shows the page from page row view_top on its first row (2 when
// a window one row short hides row 1).
inline std::string screen_mismatch(Model& m, const terminal::Frame& f, const terminal::Caps& caps,
                                   int view_top = 1) {
    if (!m.error.empty()) return m.error;
    int shown_rows = std::min(console::screen_rows, m.rows);
    // A terminal that wraps at once cannot be written in its last cell.
    auto unwritable = [&](int c, int r) {
        return caps.auto_margin && !caps.eat_newline && c == m.cols && r == m.rows;
    };
    const uint8_t* shown_page = f.page + (view_top - 1) * console::row_bytes;
    for (int r = 1; r <= shown_rows; ++r)
        for (int c = 1; c <= console::screen_columns; ++c) {
            if (unwritable(c, r)) continue;
            std::string d = cell_mismatch(m, shown_page, c, r, f.mono, caps.colors);
            if (!d.empty()) return d + " (page row " + std::to_string(r + view_top - 1) + ")";
        }
    Style border = terminal::border_style(f.border, f.mono, caps.colors);
    for (int r = 1; r <= m.rows; ++r)
        for (int c = 1; c <= m.cols; ++c)
            if ((c > console::screen_columns || r > console::screen_rows) && !unwritable(c, r)) {
                if (m.at(c, r).ch != U' ') return at_cell("border character", c, r);
                if (m.at(c, r).sgr.bg != border.bg) return at_cell("border background", c, r);
            }
    if (m.cursor_visible != f.cursor_visible) return "cursor visibility";
    if (f.cursor_visible) {
        if (m.x + 1 != f.cursor_column || m.y + view_top != f.cursor_row) return "cursor position";
        if (m.wrap_pending) return "cursor waiting to wrap";
        if (m.cursor_style != f.cursor_style) return "cursor style";
    }
    return "";
}

}  // namespace terminal_model

// A small xterm for the renderer's tests: it replays the bytes the renderer
// sends (cursor moves, SGR, erases, the scroll region, index and reverse
// index) on a grid of cells, erasing in the current background or, for a
// terminal without bce, in the default colours; and the checks that the
// grid shows a page.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "console/glyphs.h"
#include "console/terminal/terminal_render.h"

namespace render_model {

using console::cell_offset;
using terminal::Caps;
using terminal::Frame;
using terminal::Shown;
using terminal::Style;

// ---- a minimal xterm: what the renderer's output does to a screen ----------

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
    bool cursor_visible = true;
    int cursor_style = 0;

    int top = 0, bottom = 0;  // scroll region, 0-based rows
    bool bce = true;          // erasing fills with the current background

    Model(int c, int r, bool erase_in_background = true)
        : cols(c), rows(r), grid(static_cast<size_t>(c * r)), bottom(r - 1), bce(erase_in_background) {}

    // Moves rows from..to (0-based) of the region one line up or down; the
    // line that comes in is blank in the current background.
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
        else ADD_FAILURE() << "unexpected SGR " << p;
    }
    void put(char32_t ch) {
        if (wrap_pending) {
            x = 0;
            if (++y >= rows) ADD_FAILURE() << "the page made the terminal scroll";
            wrap_pending = false;
        }
        ASSERT_LT(y, rows);
        Cell& c = grid[static_cast<size_t>(y * cols + x)];
        c.ch = ch;
        c.sgr = sgr;
        if (x == cols - 1) wrap_pending = true;
        else ++x;
    }
    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '(') {
                i += 3;  // charset designation
            } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
                reverse_index();
                i += 2;
            } else if (b == '\n') {
                line_feed();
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
                        cur = (cur < 0 ? 0 : cur * 10) + (bytes[j] - '0');
                    }
                    ++j;
                }
                params.push_back(cur < 0 ? 0 : cur);
                ASSERT_LT(j, bytes.size()) << "cut sequence";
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
                    x = y = 0;
                    wrap_pending = false;
                    break;
                default:
                    ADD_FAILURE() << "unexpected final byte " << final;
                }
            } else if (b < 0x20) {
                ADD_FAILURE() << "unexpected control byte " << int(b);
                ++i;
            } else {
                char32_t ch = 0;
                size_t len = console::decode_utf8(bytes, i, ch);
                ASSERT_GT(len, 0u) << "broken UTF-8 at " << i;
                put(ch);
                i += len;
            }
        }
    }
};

// The page cell as the model must show it.
inline void expect_cell(Model& m, const uint8_t* page, int col, int row, bool mono, int colors) {
    uint8_t ch = page[cell_offset(col, row)];
    uint8_t attr = page[cell_offset(col, row) + 1];
    Style want = terminal::style_for(attr, mono, colors);
    bool blank = ch == 0 || ch == ' ' || want.invisible;
    char32_t glyph = blank ? U' ' : console::cp437_to_unicode(ch);
    const Cell& got = m.at(col, row);
    ASSERT_EQ(got.ch, glyph) << "cell " << col << "," << row;
    ASSERT_EQ(got.sgr.bg, want.bg) << "cell " << col << "," << row;
    ASSERT_EQ(got.sgr.reverse, want.reverse) << "cell " << col << "," << row;
    ASSERT_EQ(got.sgr.underline, want.underline) << "cell " << col << "," << row;
    if (!blank || want.reverse) {
        ASSERT_EQ(got.sgr.fg, want.fg) << "cell " << col << "," << row;
        ASSERT_EQ(got.sgr.bold, want.bold) << "cell " << col << "," << row;
        ASSERT_EQ(got.sgr.blink, want.blink) << "cell " << col << "," << row;
    }
}

// The model shows the page from page row view_top on its first row (2 when
// a window one row short hides row 1), and the border beside and below it.
inline void expect_screen(Model& m, const Frame& f, const Caps& caps, int view_top = 1) {
    int shown_rows = std::min(console::screen_rows, m.rows);
    ASSERT_TRUE(view_top == 1 || (view_top == 2 && shown_rows == console::screen_rows - 1));
    if (f.cursor_visible) {
        ASSERT_GE(f.cursor_row, view_top) << "the cursor's row is hidden";
        ASSERT_LT(f.cursor_row, view_top + shown_rows) << "the cursor's row is hidden";
    }
    for (int r = 1; r <= shown_rows; ++r)
        for (int c = 1; c <= console::screen_columns; ++c) {
            // A terminal that wraps at once cannot be written in its last cell.
            if (caps.auto_margin && !caps.eat_newline && c == m.cols && r == m.rows) continue;
            SCOPED_TRACE("page row " + std::to_string(r + view_top - 1) + " on row " + std::to_string(r));
            expect_cell(m, f.page + (view_top - 1) * console::row_bytes, c, r, f.mono, caps.colors);
        }
    Style border = terminal::border_style(f.border, f.mono, caps.colors);
    for (int r = 1; r <= m.rows; ++r)
        for (int c = 1; c <= m.cols; ++c)
            if (c > console::screen_columns || r > console::screen_rows) {
                ASSERT_EQ(m.at(c, r).ch, U' ') << "border " << c << "," << r;
                ASSERT_EQ(m.at(c, r).sgr.bg, border.bg) << "border " << c << "," << r;
            }
    ASSERT_EQ(m.cursor_visible, f.cursor_visible);
    if (f.cursor_visible) {
        ASSERT_EQ(m.x + 1, f.cursor_column);
        ASSERT_EQ(m.y + view_top, f.cursor_row);
        ASSERT_FALSE(m.wrap_pending);
        ASSERT_EQ(m.cursor_style, f.cursor_style);
    }
}

struct Page {
    uint8_t bytes[console::video_size];
    Page() {
        for (size_t i = 0; i < console::video_size; i += 2) {
            bytes[i] = ' ';
            bytes[i + 1] = 0x07;
        }
    }
    void set(int col, int row, uint8_t ch, uint8_t attr) {
        bytes[cell_offset(col, row)] = ch;
        bytes[cell_offset(col, row) + 1] = attr;
    }
    void copy_cell(int col, int row, int to_col, int to_row) {
        set(to_col, to_row, bytes[cell_offset(col, row)], bytes[cell_offset(col, row) + 1]);
    }
};

inline Frame frame_of(const Page& p, int cols = 80, int rows = 25) {
    Frame f;
    f.page = p.bytes;
    f.cursor_column = 1;
    f.cursor_row = 1;
    f.term_columns = cols;
    f.term_rows = rows;
    return f;
}

inline std::string render(const Caps& caps, Shown& shown, const Frame& f) {
    std::string out;
    terminal::render(caps, shown, f, out);
    return out;
}

}  // namespace render_model

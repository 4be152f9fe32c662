// The terminal model (terminal_model.h) for the renderer's tests: its
// findings as test failures, and pages and frames to render.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "console/terminal/terminal_render.h"
#include "tests/terminal/terminal_model.h"

namespace render_model {

using console::cell_offset;
using terminal::Caps;
using terminal::Frame;
using terminal::Shown;
using terminal::Style;

// The model's first unexpected byte fails the test at the feed that sent it.
struct Model : terminal_model::Model {
    using terminal_model::Model::Model;
    void feed(const std::string& bytes) {
        terminal_model::Model::feed(bytes);
        EXPECT_EQ(error, "") << "in the bytes fed to the model";
    }
};
using terminal_model::Cell;

// The page cell as the model must show it.
inline void expect_cell(Model& m, const uint8_t* page, int col, int row, bool mono, int colors) {
    ASSERT_EQ(terminal_model::cell_mismatch(m, page, col, row, mono, colors), "");
}

// The model shows the page from page row view_top on its first row, the
// border beside and below it, and the cursor where the frame has it.
inline void expect_screen(Model& m, const Frame& f, const Caps& caps, int view_top = 1) {
    int shown_rows = std::min(console::screen_rows, m.rows);
    ASSERT_TRUE(view_top == 1 || (view_top == 2 && shown_rows == console::screen_rows - 1));
    if (f.cursor_visible) {
        ASSERT_GE(f.cursor_row, view_top) << "the cursor's row is hidden";
        ASSERT_LT(f.cursor_row, view_top + shown_rows) << "the cursor's row is hidden";
    }
    ASSERT_EQ(terminal_model::screen_mismatch(m, f, caps, view_top), "");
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

// The terminal renderer: any page and any frame in, bytes out. The bytes go
// to the xterm model of the render tests, which must then show the page,
// the border and (when it is on the page) the cursor; a window smaller than
// the page must get its request and nothing that scrolls it.
//
// Input: a byte choosing the terminal (xterm, no bce, 8 colours, no
// auto margin), then steps, each a frame header (flags, window size,
// cursor, border), a count of cell writes of 4 bytes each, and with flag
// bit 4 a band of rows moved one line, as a scrolled list moves.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "console/terminal/terminal_render.h"
#include "console/screen/video.h"
#include "tests/terminal/terminal_model.h"
#include "fuzz_check.h"

using terminal::Caps;
using terminal::Frame;
using terminal::Shown;

namespace {

struct Reader {
    const uint8_t* data;
    size_t size, pos = 0;
    bool more() const { return pos < size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
};

Caps caps_for(uint8_t choice) {
    Caps caps = terminal::xterm_caps();
    if (choice & 1) caps.bce = false;
    if (choice & 2) caps.colors = 8;
    if (choice & 4) caps.eat_newline = false;
    if (choice & 8) caps.ss.clear();
    return caps;
}

// Window sizes around the page's own, and far off it.
int window_size(uint8_t b, int page) {
    switch (b % 8) {
        case 0: return page;
        case 1: return page + 1;
        case 2: return page - 1;
        case 3: return page + b / 8;
        case 4: return b / 8;
        case 5: return -static_cast<int>(b / 8);
        default: return page + (b / 8) % 4;
    }
}

// A cursor column or row: mostly on the page, sometimes anywhere.
int cursor_at(uint8_t b, int limit) {
    if (b < 0xF0) return 1 + b % limit;
    return static_cast<int>(b & 0x0F) * 40 - 200;
}

void move_band(uint8_t* page, uint8_t first_byte, uint8_t length, bool up) {
    int first = 1 + first_byte % console::screen_rows;
    int last = std::min(console::screen_rows, first + 1 + length % 20);
    const size_t line = console::screen_columns * 2;
    if (up) std::memmove(page + (first - 1) * line, page + first * line, (last - first) * line);
    else std::memmove(page + first * line, page + (first - 1) * line, (last - first) * line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    Caps caps = caps_for(in.byte());
    uint8_t page[console::video_size];
    for (size_t i = 0; i < console::video_size; i += 2) {
        page[i] = ' ';
        page[i + 1] = 0x07;
    }
    Shown shown;
    std::unique_ptr<terminal_model::Model> model;
    int steps = 0;
    while (in.more() && steps++ < 64) {
        uint8_t flags = in.byte();
        Frame f;
        f.page = page;
        f.mono = flags & 1;
        f.cursor_visible = !(flags & 2);
        f.cursor_style = (flags & 4) ? 2 : 4;
        f.term_columns = window_size(in.byte(), console::screen_columns);
        f.term_rows = window_size(in.byte(), console::screen_rows);
        f.cursor_column = cursor_at(in.byte(), console::screen_columns);
        f.cursor_row = cursor_at(in.byte(), console::screen_rows);
        f.border = in.byte();
        if (flags & 8) terminal::invalidate(shown);
        if (flags & 16) move_band(page, in.byte(), in.byte(), flags & 32);
        int writes = in.byte() % 64;
        for (int k = 0; k < writes && in.more(); ++k) {
            size_t cell = ((in.byte() << 8) | in.byte()) % (console::video_size / 2);
            page[cell * 2] = in.byte();
            page[cell * 2 + 1] = in.byte();
        }

        std::string out;
        terminal::render(caps, shown, f, out);

        // Windows too odd for the model are rendered for crashes only.
        bool modelled = f.term_columns >= 1 && f.term_rows >= 1 && f.term_columns <= 400 &&
                        f.term_rows <= 200;
        if (!modelled) {
            model.reset();
            continue;
        }
        if (!model || model->cols != f.term_columns || model->rows != f.term_rows || (flags & 8)) {
            // A fresh terminal of the window's size: the renderer knows
            // nothing of it and must set up and paint it all.
            model.reset(new terminal_model::Model(f.term_columns, f.term_rows, caps.bce));
            shown = Shown();
            out.clear();
            terminal::render(caps, shown, f, out);
        }
        model->feed(out);
        FUZZ_CHECK(model->error.empty(), model->error.c_str());
        // A window smaller than the page shows a part of it or the request
        // to enlarge it: the model has already checked that nothing went
        // outside the window.
        if (f.term_columns < console::screen_columns || f.term_rows < console::screen_rows) continue;
        // A cursor off the page is drawn at the nearest cell of it.
        Frame seen = f;
        seen.cursor_column = std::clamp(f.cursor_column, 1, console::screen_columns);
        seen.cursor_row = std::clamp(f.cursor_row, 1, console::screen_rows);
        // Without the cursor-style capability the terminal keeps its own.
        if (caps.ss.empty()) seen.cursor_style = model->cursor_style;
        // A terminal that wraps at once cannot have its bottom-right cell
        // written without scrolling; the renderer leaves it, and so does
        // the check (a page cell or a border cell).
        uint8_t page_seen[console::video_size];
        if (!caps.eat_newline && caps.auto_margin) {
            terminal_model::Cell& cell = model->at(f.term_columns, f.term_rows);
            cell.ch = U' ';
            if (f.term_columns == console::screen_columns && f.term_rows == console::screen_rows) {
                std::memcpy(page_seen, page, sizeof page_seen);
                size_t corner = console::cell_offset(console::screen_columns, console::screen_rows);
                page_seen[corner] = ' ';
                page_seen[corner + 1] = 0x07;
                cell.sgr = terminal::style_for(0x07, f.mono, caps.colors);
                seen.page = page_seen;
            } else {
                cell.sgr = terminal::border_style(f.border, f.mono, caps.colors);
            }
        }
        std::string mismatch = terminal_model::screen_mismatch(*model, seen, caps);
        FUZZ_CHECK(mismatch.empty(), mismatch.c_str());
    }
    return 0;
}

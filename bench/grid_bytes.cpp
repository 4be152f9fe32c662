// Bytes the terminal renderer sends for the data-entry grid's moves: the
// grid runs on the headless console (its real drawing code writing video
// memory), and after each move the page goes through the renderer the
// programs use, for a few common terminals. Also counts the cells of the
// page each move changed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "console/headless/headless.h"
#include "console/terminal/terminal_internal.h"
#include "console/terminal/terminal_render.h"
#include "console/screen/video.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {

terminal::Frame frame() {
    terminal::Frame f;
    f.page = console::video_memory;
    f.cursor_visible = false;
    return f;
}

size_t render_bytes(const terminal::Caps& caps, terminal::Shown& shown) {
    std::string out;
    terminal::render(caps, shown, frame(), out);
    return out.size();
}

// A database of 100 rows in four fields over 79 columns, the grid drawn
// with the bar on row 1.
void open_grid(GridMode mode) {
    headless::reset();
    Settings::reset();
    screen_init();
    Database::clear_rows();
    Database::reset();
    FieldLayout& layout = Database::layout;
    const int lengths[] = {20, 10, 30, 15};
    layout.field_count = 4;
    for (int i = 1; i <= 4; ++i) {
        layout.lengths[i] = static_cast<uint8_t>(lengths[i - 1]);
        layout.headings[i] = "Field " + std::to_string(i);
        layout.headings[i].resize(lengths[i - 1], ' ');
    }
    layout.compute_starts();
    uint32_t seed = 1;
    for (int r = 1; r <= 100; ++r) {
        Database::can_add_row();
        Database::current_row = Database::row_count = r;
        Database::add_blank_row();
        // Text of varied length and letters, as typed data looks: most
        // cells differ from the same cell of the row above.
        Row& row = Database::rows[r];
        for (int f = 1; f <= 4; ++f) {
            seed = seed * 1103515245u + 12345u;
            const int used = 3 + static_cast<int>((seed >> 16) % (lengths[f - 1] - 2));
            for (int k = 0; k < used; ++k) {
                seed = seed * 1103515245u + 12345u;
                row.at(layout.starts[f] + k) = static_cast<uint8_t>('a' + (seed >> 16) % 26);
            }
        }
    }
    Database::current_row = 1;
    GridState::bar_row = grid_window_top;
    GridState::bar_column = 1;
    GridState::bar_width = mode == GridMode::edit ? layout.lengths[1] : layout.line_width;
    GridRun::mode = mode;
    draw_grid_headings();
    draw_grid_page();
    paint_grid_bar();
}

struct Step {
    size_t bytes = 0;
    int cells = 0;  // cells whose character or attribute changed
};

// One move as run_grid makes it: the key's action, then the bar painted.
Step measure(const terminal::Caps& caps, terminal::Shown& shown, const std::function<void()>& move) {
    uint8_t before[console::video_size];
    std::memcpy(before, console::video_memory, console::video_size);
    move();
    paint_grid_bar();
    Step s;
    for (size_t i = 0; i < console::video_size; i += 2)
        if (before[i] != console::video_memory[i] || before[i + 1] != console::video_memory[i + 1])
            ++s.cells;
    s.bytes = render_bytes(caps, shown);
    return s;
}

}  // namespace

int main() {
    const char* terms[] = {"xterm-256color", "tmux-256color", "screen", "linux", "rxvt-unicode-256color"};
    std::printf("%-22s %12s %14s %14s %14s %14s %14s\n", "TERM", "first paint", "bar row(line)",
                "bar row(field)", "one new row", "scroll 1 line", "PgDn page");
    std::printf("%-22s %12s %14s %14s %14s %14s %14s\n", "", "bytes", "bytes/cells", "bytes/cells",
                "bytes/cells", "bytes/cells", "bytes/cells");
    bool ok = true;
    for (const char* term : terms) {
        setenv("TERM", term, 1);
        terminal::Caps caps = terminal::load_caps();

        terminal::Shown shown;
        open_grid(GridMode::browse);
        size_t first = render_bytes(caps, shown);
        Step bar_line = measure(caps, shown, grid_row_down);
        // Down to screen row 22, then one more: the window scrolls a line.
        while (GridState::bar_row < grid_window_bottom) measure(caps, shown, grid_row_down);
        // For reference: what writing one other row into a screen row costs.
        Step one_row = measure(caps, shown, [] {
            Database::load_row(90);
            draw_work_row(10);
            Database::load_row(Database::current_row);
        });
        Step scroll = measure(caps, shown, grid_row_down);
        Step page = measure(caps, shown, grid_page_down);

        terminal::Shown shown_edit;
        open_grid(GridMode::edit);
        render_bytes(caps, shown_edit);
        Step bar_field = measure(caps, shown_edit, grid_row_down);

        std::printf("%-22s %12zu %8zu/%-5d %8zu/%-5d %8zu/%-5d %8zu/%-5d %8zu/%-5d\n", term, first,
                    bar_line.bytes, bar_line.cells, bar_field.bytes, bar_field.cells, one_row.bytes,
                    one_row.cells, scroll.bytes, scroll.cells, page.bytes, page.cells);
        // A bar move changes the two bar rows' attributes and nothing else.
        ok = ok && bar_line.cells == 2 * Database::layout.line_width &&
             bar_field.cells == 2 * Database::layout.lengths[1];
    }
    Database::clear_rows();
    std::printf("target: a one-row bar move changes only the cells of the old and the new bar: %s\n",
                ok ? "met" : "NOT MET");
    return ok ? 0 : 1;
}

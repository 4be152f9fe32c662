#include <algorithm>

#include "console/console.h"
#include "magreader/article_viewer.h"
#include "magreader/line_store.h"
#include "magreader/screen_text.h"

namespace magreader::ArticleViewer {

int top_line = 0;

namespace {

constexpr int first_text_row = 12;

void draw_page() {
    screen::set_colors(15, 1);
    for (int k = 0; k < page_lines; ++k)
        screen::write_at(1, first_text_row + k, LineStore::line(top_line + k));
}

void draw_current_line() {
    screen::set_colors(7, 1);
    screen::write_at(44, 10, screen::number_text(top_line + page_lines - 1));
}

// Milliseconds until the clock's rounded value changes: the half of the
// wall-clock second (at x.5 s the time rounds up to the next second).
int64_t ms_to_next_rounding() {
    int64_t to_half = console::ms_to_next_second() - 500;
    return to_half > 0 ? to_half : to_half + 1000;
}

// Blocks until a key, rewriting the clock whenever its rounded value
// changes while none comes: the process sleeps in between.
console::PcKey wait_key_with_clock() {
    while (!console::key_available()) {
        StatusPanel::draw_clock();
        console::wait_input_until(console::monotonic_ms() + ms_to_next_rounding());
    }
    return console::read_key();
}

// The wheel scrolls three lines; the right button leaves as Space does.
void viewer_map(console::MouseMap& map) {
    map.wheel_up = console::repeated(console::extended_key(console::scan::up), 3);
    map.wheel_down = console::repeated(console::extended_key(console::scan::down), 3);
    map.right = {console::plain_key(' ')};
}

}  // namespace

void run() {
    screen::set_colors(7, 1);
    screen::write_at(33, 8, screen::number_text(LineStore::line_count - 1));
    top_line = 0;
    // The last top line that still fills the page; an article shorter than a
    // page does not move at all, so the view stays inside the store.
    const int last_top = std::max(0, LineStore::line_count - page_lines);
    bool redraw = true;
    console::MouseScreen mouse(viewer_map);
    for (;;) {
        if (redraw) draw_page();
        draw_current_line();
        redraw = true;
        // Keys are told apart by their last byte alone: H, P, I and Q act as
        // Up, Down, Page Up and Page Down.
        switch (wait_key_with_clock().code) {
            case console::scan::down: top_line = std::min(top_line + 1, last_top); break;
            case console::scan::up: top_line = std::max(top_line - 1, 0); break;
            case console::scan::page_down: top_line = std::min(top_line + page_lines, last_top); break;
            case console::scan::page_up: top_line = std::max(top_line - page_lines, 0); break;
            case ' ': return;
            default: redraw = false; break;
        }
    }
}

}  // namespace magreader::ArticleViewer

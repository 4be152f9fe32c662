// keyprobe: shows the PC code of every key the terminal backend decodes.
// Used by the end-to-end tests and for checking a new terminal by hand.
//
//   keyprobe [--normal] [--mouse] [--clock]
//     --normal  draw on the normal screen (as magreader) instead of the
//               alternate one (as korvalis)
//     --mouse   switch mouse reporting on and show clicks
//     --clock   wait in one-second steps and show the time (the idle wait of
//               the programs; used by the idle-CPU benchmark)
//
// 'q' typed twice in a row ends it; Ctrl+C is a key like any other.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "console/console.h"

namespace {

constexpr int first_line_row = 3;
constexpr int shown_lines = 20;
constexpr uint8_t title_attr = 0x1F;
constexpr uint8_t line_attr = 0x07;
constexpr uint8_t newest_attr = 0x0E;

void put_text(int column, int row, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= console::screen_columns; ++i)
        console::set_cell(column + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
}

void fill_row(int row, uint8_t attr) {
    for (int c = 1; c <= console::screen_columns; ++c) console::set_cell(c, row, ' ', attr);
}

std::string describe(console::PcKey key) {
    char buf[32];
    if (key.extended) std::snprintf(buf, sizeof buf, "key: 0,%d", key.code);
    else std::snprintf(buf, sizeof buf, "key: %d", key.code);
    return buf;
}

std::deque<std::string> lines;
int count = 0;

void add_line(const std::string& what) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%4d  %s", ++count, what.c_str());
    lines.push_back(buf);
    if (lines.size() > shown_lines) lines.pop_front();
    for (int i = 0; i < shown_lines; ++i) {
        int row = first_line_row + i;
        fill_row(row, line_attr);
        if (i < static_cast<int>(lines.size())) {
            bool newest = i + 1 == static_cast<int>(lines.size());
            put_text(3, row, lines[static_cast<size_t>(i)], newest ? newest_attr : line_attr);
        }
    }
    console::set_cursor_position(3, first_line_row + static_cast<int>(lines.size()) - 1);
}

void show_clock() {
    console::TimeOfDay t = console::time_of_day();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    put_text(72, 25, buf, line_attr);
}

}  // namespace

int main(int argc, char** argv) {
    bool normal = false, mouse = false, clock = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--normal") == 0) normal = true;
        else if (std::strcmp(argv[i], "--mouse") == 0) mouse = true;
        else if (std::strcmp(argv[i], "--clock") == 0) clock = true;
        else {
            std::fprintf(stderr, "usage: keyprobe [--normal] [--mouse] [--clock]\n");
            return 2;
        }
    }

    console::InitOptions options;
    options.alternate_screen = !normal;
    console::init(options);

    fill_row(1, title_attr);
    char title[80];
    std::snprintf(title, sizeof title, "keyprobe  pid %d  mode %d  -  type q twice to end", static_cast<int>(getpid()),
                  console::video_mode());
    put_text(2, 1, title, title_attr);
    put_text(2, 24, "Each key shows its PC code: a character, or 0,scan.", line_attr);
    if (mouse) console::set_mouse_reporting(true);
    // Presses mean no keys here: they show as the buttons' state.
    console::MouseScreen raw_mouse([](console::MouseMap& map) { map.right.clear(); });

    bool last_was_q = false;
    for (;;) {
        if (clock) {
            show_clock();
            if (!console::wait_input_until(console::monotonic_ms() + console::ms_to_next_second())) continue;
        } else if (mouse) {
            console::wait_input_until(-1);
        }
        if (mouse && !console::key_available()) {
            console::MouseStatus m = console::mouse_status();
            if (m.left || m.right) {
                char buf[48];
                std::snprintf(buf, sizeof buf, "mouse: %s %d,%d", m.left ? "left" : "right", m.column, m.row);
                add_line(buf);
            }
            continue;
        }
        console::PcKey key = console::read_key();
        add_line(describe(key));
        bool is_q = !key.extended && key.code == 'q';
        if (is_q && last_was_q) break;
        last_was_q = is_q;
    }
    // The terminal is given back by the exit hook, as for any program that
    // simply returns.
    return 0;
}

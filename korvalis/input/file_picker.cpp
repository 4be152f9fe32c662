// The file picker's window: the page of names, the highlight, the movement
// keys with their one-line scrolls, walking through directories, and the
// current directory put back on every way out.
#include "korvalis/input/file_picker.h"

#include <algorithm>

#include "console/files/files.h"
#include "console/input/keys.h"
#include "console/input/mouse.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"

namespace FilePicker {

namespace {

// The window of one call: its geometry, colours and the entry shown in its
// top-left cell.
struct Window {
    int column, row, columns, lines, cell_width;
    int background, foreground;
    int top = 1;  // entry in the top-left cell

    int page() const { return columns * lines; }
    int left() const { return column + 2; }
    int right() const { return column + cell_width * columns + 1; }
    int cell_column(int entry) const { return left() + ((entry - top) % columns) * cell_width; }
    int cell_row(int entry) const { return row + 1 + (entry - top) / columns; }
    bool in_first_column(int entry) const { return (entry - top) % columns == 0; }
    bool in_last_column(int entry) const { return (entry - top) % columns == columns - 1; }
    bool on_top_line(int entry) const { return entry - top < columns; }
    bool on_bottom_line(int entry) const { return (entry - top) / columns == lines - 1; }
};

Window win;

void list_colours() {
    set_text_color(win.foreground);
    set_text_background(win.background);
}

// Window line `line` (0-based) with the entries from `first`.
void draw_line(int line, int first) {
    list_colours();
    for (int i = 0; i < win.columns && first + i <= count; ++i) {
        goto_xy(win.left() + i * win.cell_width, win.row + 1 + line);
        write_text(entries[first + i - 1].shown());
    }
}

void draw_page(int first) {
    win.top = first;
    fill_area(win.left(), win.row + 1, win.right() - win.left() + 1, win.lines, ' ', win.background,
              win.foreground);
    for (int line = 0; line < win.lines && first <= count; ++line, first += win.columns)
        draw_line(line, first);
}

void highlight(bool on) {
    if (count < 1) return;
    int c = win.cell_column(selected), r = win.cell_row(selected);
    if (on)
        paint_bar(c, r, shown_width, win.foreground, win.background);
    else
        paint_bar(c, r, shown_width, win.background, win.foreground);
}

void scroll_lines_up() {
    list_colours();
    scroll_up(1, win.left(), win.row + 1, win.right(), win.row + win.lines);
    win.top += win.columns;
    draw_line(win.lines - 1, win.top + (win.lines - 1) * win.columns);
}

void scroll_lines_down() {
    list_colours();
    scroll_down(1, win.left(), win.row + 1, win.right(), win.row + win.lines);
    win.top -= win.columns;
    draw_line(0, win.top);
}

// PgUp and PgDn count in pages of P = columns x lines from the entry
// number itself (s div P, not (s - 1) div P): from entry P, PgDn looks at
// 2P + 1 and PgUp goes to 1; from 2P it goes back to P + 1. Entries the
// page keys skip stay within reach of the arrows and End.
int page_up_target(int s) { return std::max(1, (s / win.page() - 1) * win.page() + 1); }
int page_down_target(int s) { return (s / win.page() + 1) * win.page() + 1; }

void move(uint8_t scan) {
    namespace sc = console::scan;
    const int s = selected;
    switch (scan) {
        case sc::right:
            if (s >= count) return;
            if (win.in_last_column(s) && win.on_bottom_line(s)) scroll_lines_up();
            selected = s + 1;
            return;
        case sc::left:
            if (s <= 1) return;
            if (win.in_first_column(s) && win.on_top_line(s)) scroll_lines_down();
            selected = s - 1;
            return;
        case sc::up:
            if (s <= win.columns) return;
            if (win.on_top_line(s)) scroll_lines_down();
            selected = s - win.columns;
            return;
        case sc::down:
            if (s >= count - win.columns + 1) return;
            if (win.on_bottom_line(s)) scroll_lines_up();
            selected = s + win.columns;
            return;
        case sc::page_up:
            if (s <= 1) return;
            selected = page_up_target(s);
            draw_page(selected);
            return;
        case sc::page_down: {
            // Only to an entry that has another after it.
            int next = page_down_target(s);
            if (next >= count) return;
            selected = next;
            draw_page(selected);
            return;
        }
        case sc::home:
            selected = 1;
            draw_page(1);
            return;
        case sc::end:
            selected = count;
            if (count >= win.page()) {
                int last_line_start = (count - 1) / win.columns * win.columns + 1;
                draw_page(last_line_start - (win.lines - 1) * win.columns);
            }
            return;
        default:
            return;
    }
}

bool is_move_key(const KeyEvent& k) {
    if (!k.extended) return false;
    switch (k.code) {
        case console::scan::home: case console::scan::up: case console::scan::page_up:
        case console::scan::left: case console::scan::right: case console::scan::end:
        case console::scan::down: case console::scan::page_down:
            return true;
        default:
            return false;
    }
}

// The names on the page for the mouse: a click on a name is the arrows that
// bring the highlight there (along its line, then up or down), a click on
// the highlighted name is Enter; beside the window Esc; the wheel moves
// three entries.
void picker_map(console::MouseMap& map) {
    namespace sc = console::scan;
    map.set_window(win.column, win.row, win.right() + 1, win.row + win.lines + 1);
    map.outside = {console::plain_key(console::ascii::esc)};
    map.wheel_up = console::repeated(console::extended_key(sc::left), 3);
    map.wheel_down = console::repeated(console::extended_key(sc::right), 3);
    if (count < 1) return;
    const int last = std::min(count, win.top + win.page() - 1);
    for (int e = win.top; e <= last; ++e) {
        console::KeyList keys;
        if (e == selected) {
            keys.push_back(console::plain_key(console::ascii::enter));
        } else {
            const int line_of = (selected - win.top) / win.columns, line_to = (e - win.top) / win.columns;
            const int col_of = (selected - win.top) % win.columns, col_to = (e - win.top) % win.columns;
            // Up first and Down last, so every step lands on an entry (the
            // last line may be short).
            const console::KeyList across = console::steps(col_of, col_to, console::extended_key(sc::left),
                                                           console::extended_key(sc::right));
            const console::KeyList vertical = console::steps(line_of, line_to, console::extended_key(sc::up),
                                                             console::extended_key(sc::down));
            keys = line_to < line_of ? vertical : across;
            const console::KeyList& rest = line_to < line_of ? across : vertical;
            keys.insert(keys.end(), rest.begin(), rest.end());
        }
        map.add_spot(win.cell_column(e), win.cell_row(e), win.cell_column(e) + shown_width - 1, win.cell_row(e),
                     keys);
    }
}

// Changes the current directory with the retry dialog; false when the user
// gave up.
bool enter_directory(const std::string& path) {
    return with_retry([&] { return console::change_directory(path); });
}

void show_not_found() {
    save_work_area();
    show_message(std::string(Texts::not_found), 10, 4, 14, 15);
    error_beep(500, 30);
    wait_key();
    last_key.code = 0;
    restore_work_area();
}

// Reads the current directory and shows its first page; false when the
// user gave up the reading or there is nothing to choose.
bool list_directory(const std::string& mask) {
    if (!read_directory(mask)) return false;
    if (count == 0) {
        show_not_found();
        return false;
    }
    draw_page(1);
    highlight(true);
    return true;
}

}  // namespace

void pick(std::string& result, int column, int row, int columns, int lines, int spacing,
          int list_background, int list_foreground, int frame_color, const std::string& mask) {
    result.clear();
    win = Window{column, row, columns, lines, shown_width + spacing, list_background,
                 list_foreground};
    uint8_t colours = text_attr();
    save_work_area();
    draw_frame(column, row, win.cell_width * columns + 3, lines + 2, 1, list_background,
               frame_color);
    const std::string start_directory = console::current_directory();

    std::string name_mask = mask;
    bool go_on = true;
    size_t cut = mask.find_last_of("/\\");
    if (cut != std::string::npos) {
        name_mask = mask.substr(cut + 1);
        go_on = enter_directory(cut == 0 ? std::string("/") : mask.substr(0, cut));
    }

    if (go_on && list_directory(name_mask)) {
        for (;;) {
            {
                console::MouseScreen mouse(picker_map);
                wait_key();
            }
            if (is_move_key(last_key)) {
                highlight(false);
                move(last_key.code);
                highlight(true);
            } else if (!last_key.extended && last_key.code == console::ascii::enter &&
                       entries[selected - 1].directory) {
                const std::string into = entries[selected - 1].name;
                last_key.code = 0;
                if (enter_directory(into)) {
                    last_key.code = 0;
                    if (!list_directory(name_mask)) break;
                } else {
                    last_key.code = 0;  // stays where it was
                }
                continue;
            }
            if (last_key.extended) continue;
            if (last_key.code == console::ascii::enter) {
                result = directory + entries[selected - 1].name;
                break;
            }
            if (last_key.code == console::ascii::esc || last_key.code == 'N') break;
        }
    }

    restore_work_area();
    set_text_attr(colours);
    with_retry([&] { return console::change_directory(start_directory); });
}

}  // namespace FilePicker

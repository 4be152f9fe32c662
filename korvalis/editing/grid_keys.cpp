// The grid's engine: draws the screen, then reads one key at a time (in
// edit mode the key that ended the field's edit) and acts on it from the
// key table. Keys are compared by their code alone, so in the browsing
// modes the plain letters H, P, I, Q, G and O move like the arrows, PgUp,
// PgDn, Home and End.
#include <algorithm>
#include <string>

#include "console/console.h"

#include "console/input/keys.h"
#include "console/screen/video.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/grid_hooks.h"
#include "korvalis/editing/grid_texts.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/screen/status_counters.h"

namespace {

namespace Key {
using namespace console::ascii;
using namespace console::scan;
}  // namespace Key

void write_header_row() {
    const std::string& header = Database::header;
    if (header.empty()) return;
    set_text_color(14);
    set_text_background(1);
    scroll_up(0, 1, 1, 80, 1);
    goto_xy((80 - static_cast<int>(header.size())) / 2 + 1, 1);
    write_text(header);
}

void write_title_row() {
    set_text_color(14);
    set_text_background(1);
    scroll_up(0, 1, 1, 80, 1);
    goto_xy(23, 1);
    write_text(std::string(MenuTexts::title_row));
}

// A bar row that would put a row before the first one on screen row 5 (the
// table shrank since the grid was left) is pulled up to fit.
void fit_bar_row() {
    if (GridState::bar_row < grid_window_top || GridState::bar_row > grid_window_bottom)
        GridState::bar_row = grid_window_top;
    if (grid_top_row() < Database::first_row)
        GridState::bar_row = static_cast<uint8_t>(grid_window_top + (Database::current_row - Database::first_row));
}

void next_field() {
    const FieldLayout& layout = Database::layout;
    if (Database::current_field >= layout.field_count) return;
    remove_grid_bar();
    GridState::bar_column = static_cast<uint8_t>(GridState::bar_column +
                                                 layout.lengths[Database::current_field] + 1);
    ++Database::current_field;
}

void previous_field() {
    if (Database::current_field <= 1) return;
    remove_grid_bar();
    --Database::current_field;
    GridState::bar_column = static_cast<uint8_t>(
        GridState::bar_column - (Database::layout.lengths[Database::current_field] + 1));
}

// Enter in edit mode: the next field; on the last field the next row, or a
// new row at the end of the table.
void enter_in_edit_mode() {
    if (Database::current_field < Database::layout.field_count) {
        next_field();
        return;
    }
    remove_grid_bar();
    if (Database::current_row == Database::row_count && Database::can_add_row()) {
        Database::current_row = Database::row_count = Database::row_count + 1;
        Database::add_blank_row();
    } else if (Database::current_row < Database::row_count) {
        ++Database::current_row;
        Database::load_row(Database::current_row);
    } else {
        show_message_and_wait(std::string(GridTexts::memory_full));
        return;
    }
    GridState::bar_column = 1;
    Database::current_field = 1;
    move_display_down();
}

void act_on_key(GridMode mode, uint8_t key) {
    const bool editing = mode == GridMode::edit;
    switch (key) {
    case Key::up: grid_row_up(); break;
    case Key::down: grid_row_down(); break;
    case Key::page_up: grid_page_up(); break;
    case Key::page_down: grid_page_down(); break;
    case Key::home: grid_first_row(); break;
    case Key::end: grid_last_row(); break;
    case Key::left: if (editing) previous_field(); break;
    case Key::right: if (editing) next_field(); break;
    case Key::enter:
        if (editing) enter_in_edit_mode();
        else if (mode == GridMode::delete_rows) grid_delete_row_hook();
        break;
    case Key::ctrl_a: if (editing) grid_replace_hook(); break;
    case Key::ctrl_b: if (editing) grid_insert_row_hook(); break;
    case Key::ctrl_c: if (editing) grid_copy_marked_hook(); break;
    case Key::ctrl_f:
        grid_search_hook();
        set_help(3, grid_hint_context(mode));
        break;
    case Key::ctrl_g: jump_to_row(); break;
    case Key::ctrl_k: if (editing) grid_mark_text_hook(); break;
    case Key::ctrl_l: grid_find_next_hook(); break;
    case Key::ctrl_n: if (editing) grid_view_marked_hook(); break;
    default: break;
    }
}

// The rows on the screen for the mouse: a click on a row (in data entry, on
// a field of it) is the arrows that bring the bar there, so the window and
// the bar move as with them; the wheel is three arrows.
void grid_map(console::MouseMap& map) {
    const console::PcKey up = console::extended_key(console::scan::up);
    const console::PcKey down = console::extended_key(console::scan::down);
    const bool editing = GridRun::mode == GridMode::edit;
    const FieldLayout& layout = Database::layout;
    const int32_t last = std::max<int32_t>(Database::row_count, Database::current_row);
    for (int y = grid_window_top; y <= grid_window_bottom; ++y) {
        const int32_t r = Database::current_row + (y - GridState::bar_row);
        if (r < Database::first_row || r > last || r < 1) continue;
        const console::KeyList rows = console::steps(GridState::bar_row, y, up, down);
        if (!editing) {
            map.add_spot(1, y, 80, y, rows);
            continue;
        }
        for (int f = 1; f <= layout.field_count; ++f) {
            console::KeyList keys = rows;
            for (console::PcKey k : console::steps(Database::current_field, f,
                                                   console::extended_key(console::scan::left),
                                                   console::extended_key(console::scan::right)))
                keys.push_back(k);
            const int left = layout.starts[f], right = left + layout.lengths[f] - 1;
            map.add_spot(left, y, right, y, keys);
            if (keys.empty()) continue;  // the cell being edited: its editor's own
            // The cell's editor starts with the cursor after its text: a
            // letter of the text is that many steps back.
            int length = 0;
            for (int c = right; c >= left && length == 0; --c)
                if (console::cell_char(c, y) != ' ') length = c - left + 1;
            for (int c = left; c < left + length; ++c) {
                console::KeyList letter = keys;
                for (console::PcKey k : console::repeated(console::extended_key(console::scan::ctrl_left),
                                                          left + length - c))
                    letter.push_back(k);
                map.add_spot(c, y, c, y, letter);
            }
        }
    }
    // The wheel stops at the ends of the table without the refusal, which
    // would wait for a key.
    map.wheel_up = console::repeated(up, std::min<int32_t>(3, Database::current_row - Database::first_row));
    map.wheel_down = console::repeated(down, std::min<int32_t>(3, Database::row_count - Database::current_row));
}

}  // namespace

void run_grid(GridMode mode) {
    GridRun::mode = mode;
    fit_bar_row();
    write_header_row();
    draw_grid_headings();
    draw_grid_page();
    if (Database::row_count == 0) draw_work_row(grid_window_top);
    show_status_counters();
    GridState::bar_column = 1;
    paint_grid_bar();

    uint8_t key;
    do {
        {
            // The map lives while the grid waits; its commands publish their own.
            console::MouseScreen mouse(grid_map);
            if (mode == GridMode::edit) {
                edit_cell(Database::current_field);
                key = LineEditor::end_key;
                last_key.code = key;
                if (key != Key::esc) Database::store_work_row(Database::current_row);
            } else {
                wait_key();
                key = last_key.code;
            }
        }
        act_on_key(mode, key);
        if (mode == GridMode::edit)
            GridState::bar_width = Database::layout.lengths[Database::current_field];
        paint_grid_bar();
        show_status_counters();
    } while (key != Key::esc && Database::current_row != 0);

    write_title_row();
}

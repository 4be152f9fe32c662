// Ctrl+K, Ctrl+N and Ctrl+C of the grid's edit mode: the mark is raw row
// characters, so it may run over separators into the following fields.
#include "korvalis/editing/marking.h"

#include <algorithm>
#include <string>

#include "console/input/keys.h"
#include "console/input/mouse.h"
#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/field_splice.h"
#include "korvalis/editing/grid.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/menu_state.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;
constexpr uint8_t rule_char = 0xC4;  // ─
}  // namespace

// For bar row 5 this gives window row 6, so the window takes rows 7 and 8 below the bar. For bar
// row 9 it gives 5, taking rows 6 and 7 above the bar.
int mark_window_row(int bar_row) { return bar_row < 9 ? bar_row + 1 : bar_row - 4; }

void mark_text() {
    save_work_area();
    set_help(3, 14);
    const int width = Database::layout.line_width;
    const int w = mark_window_row(GridState::bar_row);
    draw_frame(1, w + 1, width, 2, 5, 3, 0);
    goto_xy(1, w + 1);
    put_chars(rule_char, width, 3, 0);
    set_text_color(14);
    set_text_background(3);
    goto_xy(35, w + 1);
    write_text(std::string(EditingTexts::mark_title));

    // The mark starts at the column where the line editor stopped. n counts the marked characters
    // shown from screen column 1 on.
    const int c = LineEditor::end_column;
    int n = 0;
    goto_xy(1, w + 2);
    show_cursor();
    // A click on the mark's row marks up to that letter with the arrows
    // (the letter it ends on again: Enter); the wheel grows and shrinks it.
    const int longest = width - c + 1;
    // n is captured by reference, so each spot's keys are the arrow steps from the current n to
    // its column, capped at longest. A click on the column where the mark already ends gives
    // Enter.
    const console::MouseScreen mouse([&n, w, width, longest](console::MouseMap& map) {
        const console::PcKey left = console::extended_key(scan::left), right = console::extended_key(scan::right);
        map.set_window(1, w + 1, width, w + 2);
        map.outside = {console::plain_key(ascii::esc)};
        for (int x = 1; x <= width; ++x) {
            const int to = std::min(x, longest);
            const console::KeyList keys =
                to == n ? console::KeyList{console::plain_key(ascii::enter)} : console::steps(n, to, left, right);
            map.add_spot(x, w + 2, x, w + 2, keys);
        }
        if (n > 0) map.wheel_up = {left};
        if (n < longest) map.wheel_down = {right};
    });
    uint8_t code;
    do {
        wait_key();
        key_click(300, 20);
        code = last_key.code;
        set_text_color(14);
        set_text_background(3);
        // Left blanks the last shown character and shrinks the mark, keeping the cursor at column
        // 1 or later.
        if (code == scan::left && n > 0) {
            goto_xy(n, w + 2);
            write_char(' ');
            --n;
            goto_xy(n > 0 ? n : 1, w + 2);
        } else if (code == scan::right && c + n <= width) {
            ++n;
            goto_xy(n, w + 2);
            write_char(Database::work_row.at(c + n - 1));
            goto_xy(n, w + 2);
        }
    } while (code != ascii::enter && code != ascii::esc);
    hide_cursor();
    // Only Enter replaces the mark, and an Enter with n 0 makes it empty. Esc leaves the previous
    // mark as it was.
    if (code == ascii::enter)
        marked_text = std::string(reinterpret_cast<const char*>(Database::work_row.chars) + c - 1, n);
    restore_work_area();
    last_key.code = 0;
    // Context 8 is the edit mode's key-hint context, as grid_hint_context gives it.
    set_help(3, 8);
}

void view_marked_text() {
    save_work_area();
    set_help(3, 15);
    const int width = Database::layout.line_width;
    draw_frame(1, 11, width, 2, 5, 7, 0);
    goto_xy(1, 11);
    put_chars(rule_char, width, 7, 0);
    set_text_color(15);
    set_text_background(7);
    goto_xy(30, 11);
    write_text(std::string(EditingTexts::view_title));
    show_cursor();
    goto_xy(1, 12);
    write_text(marked_text);
    // The cursor rests on the mark's last character, or on column 1 when there is no mark.
    goto_xy(marked_text.empty() ? 1 : static_cast<int>(marked_text.size()), 12);
    wait_key();
    hide_cursor();
    last_key.code = 0;
    restore_work_area();
    set_help(3, 8);
}

void copy_marked_text() {
    const int c = LineEditor::end_column;
    const int f = field_at_column(c);
    if (f == 0) return;  // the cursor stood after a full field
    Row& row = Database::work_row;
    // q is the cursor's position inside the field, counted from 1. For a field starting at 12 with
    // the cursor at 15, q is 4. The inserted text pushes the rest right and is cut at the field's
    // length, so separators and other fields stay put.
    const int q = c - Database::layout.starts[f] + 1;
    put_field_text(row, f, splice_field_text(row.field_text(f), q, 0, marked_text));
}

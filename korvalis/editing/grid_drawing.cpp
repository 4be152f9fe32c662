// Drawing the grid: the database header on row 1, the headings and their
// rule, the rows of the window, the bar. Each row is one text write of its
// first line-width characters; the bar changes attributes only.
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/screen/screen.h"

namespace GridRun {
// Edit is the mode until run_grid sets the mode it was called with.
GridMode mode = GridMode::edit;
bool placeholder = false;
}  // namespace GridRun

namespace {

constexpr uint8_t rule_char = 0xC4;   // ─
constexpr uint8_t cross_char = 0xC5;  // ┼

void set_row_colours() {
    set_text_color(10);
    set_text_background(0);
}

}  // namespace

// The row on screen row 5 is the current row minus the bar's offset into the window. For example,
// current row 30 with bar_row 8 gives 27.
int32_t grid_top_row() { return Database::current_row - (GridState::bar_row - grid_window_top); }

int grid_hint_context(GridMode mode) {
    switch (mode) {
    case GridMode::edit: return 8;
    case GridMode::browse: return 11;
    case GridMode::delete_rows: return 19;
    case GridMode::range_browse: return 27;
    }
    // This is reached only for a value outside the four enumerators, and it falls back to the edit
    // context.
    return 8;
}

void clear_grid_window() {
    set_text_background(0);
    scroll_up(0, 1, grid_window_top, Database::layout.line_width, grid_window_bottom);
}

void draw_grid_headings() {
    const FieldLayout& layout = Database::layout;
    set_row_colours();
    // Rows 3 to 22 are cleared over the line width before the headings and rule are drawn.
    scroll_up(0, 1, 3, layout.line_width, grid_window_bottom);
    goto_xy(1, 4);
    put_chars(rule_char, layout.line_width, 0, 10);
    goto_xy(1, 3);
    for (int i = 1; i <= layout.field_count; ++i) {
        // The field's width is blanked in the heading colours, then the heading is written cut to
        // the field's length.
        put_chars(' ', layout.lengths[i], 6, 15);
        write_text(layout.headings[i].substr(0, layout.lengths[i]));
        if (i < layout.field_count) {
            // The separator sits in the column just after the field. A field starting at 1 with
            // length 10 gets it in column 11, with a cross under it on the rule. The last field
            // has none.
            const int column = layout.starts[i] + layout.lengths[i];
            goto_xy(column, 4);
            put_chars(cross_char, 1, 0, 10);
            goto_xy(column, 3);
            set_text_color(10);
            set_text_background(6);
            write_char(field_separator);
        }
    }
}

void draw_work_row(int screen_row) {
    set_row_colours();
    goto_xy(1, screen_row);
    write_text(Database::work_row.text(Database::layout.line_width));
}

void draw_grid_page() {
    int32_t r = grid_top_row();
    // Drawing stops at screen row 22 or after the last row, and screen rows below are left
    // untouched. With top 10 and 15 rows, rows 10 to 15 fill screen rows 5 to 10.
    for (int y = grid_window_top; y <= grid_window_bottom && r <= Database::row_count; ++y, ++r) {
        Database::load_row(r);
        draw_work_row(y);
    }
    // Each load_row above replaced the work row, so the current row is loaded again. In the
    // placeholder case this is slot 1, even with row_count 0.
    const int32_t current = Database::current_row;
    if (current >= 1 && (current <= Database::row_count || GridRun::placeholder))
        Database::load_row(current);
}

void paint_grid_bar() {
    paint_bar(GridState::bar_column, GridState::bar_row, GridState::bar_width, 3, 15);
}

void remove_grid_bar() {
    paint_bar(GridState::bar_column, GridState::bar_row, GridState::bar_width, 0, 10);
}

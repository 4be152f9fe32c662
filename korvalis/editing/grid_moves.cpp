// Moving through the grid in every mode: one row, one page, to the first
// or last row of the working range. A one-row move past the window's edge
// scrolls the window one line and writes only the new row; whole pages are
// drawn only for the page keys, Home, End and the row jump.
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/grid_texts.h"
#include "korvalis/screen/screen.h"

namespace {

void refuse(std::string_view message) { show_message_and_wait(std::string(message)); }

int line_width() { return Database::layout.line_width; }

}  // namespace

void move_display_down() {
    if (GridState::bar_row < grid_window_bottom) {
        ++GridState::bar_row;
        draw_work_row(GridState::bar_row);
    } else {
        set_text_background(0);
        scroll_up(1, 1, grid_window_top, line_width(), grid_window_bottom);
        draw_work_row(grid_window_bottom);
    }
}

void grid_row_up() {
    if (Database::current_row <= Database::first_row) {
        refuse(GridTexts::first_row);
        return;
    }
    remove_grid_bar();
    --Database::current_row;
    Database::load_row(Database::current_row);
    if (GridState::bar_row > grid_window_top) {
        --GridState::bar_row;
    } else {
        set_text_background(0);
        scroll_down(1, 1, grid_window_top, line_width(), grid_window_bottom);
        draw_work_row(grid_window_top);
    }
}

void grid_row_down() {
    if (Database::current_row >= Database::row_count) {
        refuse(GridTexts::last_row);
        return;
    }
    remove_grid_bar();
    ++Database::current_row;
    Database::load_row(Database::current_row);
    move_display_down();
}

void grid_page_up() {
    const int32_t top = grid_top_row();
    if (top <= Database::first_row) {
        refuse(GridTexts::first_page);
        return;
    }
    if (top - grid_page_rows >= Database::first_row)
        Database::current_row -= grid_page_rows;
    else  // the first row comes to screen row 5, the bar stays
        Database::current_row = Database::first_row + (GridState::bar_row - grid_window_top);
    draw_grid_page();
}

void grid_page_down() {
    if (Database::current_row >= Database::row_count) {
        refuse(GridTexts::last_page);
        return;
    }
    Database::current_row += grid_page_rows;
    if (Database::current_row > Database::row_count) Database::current_row = Database::row_count;
    // Fewer rows than a page may follow: the window is cleared first.
    if (Database::row_count - grid_page_rows < Database::current_row) clear_grid_window();
    draw_grid_page();
}

void grid_first_row() {
    if (Database::current_row <= Database::first_row) {
        refuse(GridTexts::first_row);
        return;
    }
    GridState::bar_row = grid_window_top;
    Database::current_row = Database::first_row;
    draw_grid_page();
}

void grid_last_row() {
    if (Database::current_row >= Database::row_count) {
        refuse(GridTexts::last_row);
        return;
    }
    Database::current_row = Database::row_count;
    const int32_t bar = grid_window_top + (Database::row_count - Database::first_row);
    GridState::bar_row = static_cast<uint8_t>(bar > grid_window_bottom ? grid_window_bottom : bar);
    draw_grid_page();
}

// After two idle minutes a small snake crawls over the cleared screen until
// a key or a button; then the screen comes back exactly as it was, in a
// window of 24 rows with the same rows in view.
#include <cstring>

#include "console/console.h"
#include "console/screen/video.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/snake.h"

bool snake_move_allowed(int direction, int column, int row) {
    switch (direction) {
        case 1: return row > 1;
        case 2: return row > 1 && column < 80;
        case 3: return row < 25 && column < 80;
        case 4: return row < 24 && column < 80;
        case 5: return row < 25 && column < 80;
        case 6: return row < 25 && column > 1;
        case 7: return column > 1;
        case 8: return row > 1 && column > 1;
        default: return false;
    }
}

void snake_step(Snake& snake) {
    if (++snake.step == 10) {
        snake.step = 0;
        snake.direction = static_cast<int>(console::random_below(8)) + 1;
    }
    SnakeCell& tail = snake.cells[9];
    console::set_cell(tail.column, tail.row, ' ', text_attr());
    for (int i = 9; i >= 1; --i) snake.cells[i] = snake.cells[i - 1];

    static const int dc[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    static const int dr[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    SnakeCell& head = snake.cells[0];
    if (snake_move_allowed(snake.direction, head.column, head.row)) {
        head.column += dc[snake.direction];
        head.row += dr[snake.direction];
    } else {
        snake.step = 9;
    }

    goto_xy(head.column, head.row);
    put_chars_plain(0x02, 1);
    for (int i = 1; i < 10; ++i) {
        goto_xy(snake.cells[i].column, snake.cells[i].row);
        put_chars_plain(0xFE, 1);
    }
}

void screen_saver() {
    // A slot of its own, so the saver works even with the stack full.
    static uint8_t saved_page[console::video_size];
    std::memcpy(saved_page, console::video_memory, console::video_size);
    uint8_t saved_attr = text_attr();
    int saved_column = where_x();
    int saved_row = where_y();
    CursorShape saved_shape = read_cursor_shape();
    // In a window one row short of the page the snake brings the row it
    // reaches into view; the page comes back in the view it had.
    const int saved_view = console::view_top();
    hide_cursor();

    // Any button or wheel step ends the saver like a key (and like a key it
    // is then dropped).
    console::MouseScreen blank_page([](console::MouseMap& map) {
        map.add_spot(1, 1, 80, 25, {console::plain_key(any_button_code)});
        map.middle = map.wheel_up = map.wheel_down = {console::plain_key(any_button_code)};
    });
    Snake snake;
    set_text_color(14);
    set_text_background(0);
    scroll_up(0, 1, 1, 80, 25);

    for (;;) {
        snake_step(snake);
        wait_ticks(1);
        if (console::key_available()) break;
    }

    set_text_attr(saved_attr);
    goto_xy(saved_column, saved_row);
    set_cursor_shape(saved_shape.start_line, saved_shape.end_line);
    std::memcpy(console::video_memory, saved_page, console::video_size);
    console::restore_view(saved_view);
}

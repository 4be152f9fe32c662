/*
 * Holds the single text page and the cursor and border state the BIOS kept, in file-level
 * variables shared by every accessor. Changing the mode clears the page and resets the cursor;
 * positions are clamped to the page, while shape lines and page contents are stored as given.
 */
#include "console/screen/video.h"

#include <cstring>

namespace console {

uint8_t video_memory[video_size];

namespace {
int current_mode = mode_color;
int cur_column = 1;
int cur_row = 1;
uint8_t shape_start = 6;
uint8_t shape_end = 7;
uint8_t border = 0;
}  // namespace

int video_mode() { return current_mode; }

void set_video_mode(int mode) {
    // Any mode other than 7 falls back to 3, so mode 0 gives colour.
    current_mode = (mode == mode_mono) ? mode_mono : mode_color;
    clear_video();
    cur_column = 1;
    cur_row = 1;
    // The BIOS gives each mode its own default underline cursor.
    if (current_mode == mode_mono) {
        shape_start = 11;
        shape_end = 12;
    } else {
        shape_start = 6;
        shape_end = 7;
    }
}

void set_cursor_position(int column, int row) {
    if (column < 1) column = 1;
    if (column > screen_columns) column = screen_columns;
    if (row < 1) row = 1;
    if (row > screen_rows) row = screen_rows;
    cur_column = column;
    cur_row = row;
}

int cursor_column() { return cur_column; }
int cursor_row() { return cur_row; }

void set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    shape_start = start_line;
    shape_end = end_line;
}

uint8_t cursor_start_line() { return shape_start; }
uint8_t cursor_end_line() { return shape_end; }
bool cursor_visible() { return (shape_start & cursor_invisible) == 0; }

// Only the low four bits are kept: 0x1F gives 15.
void set_border_color(uint8_t color) { border = color & 0x0F; }
uint8_t border_color() { return border; }

void clear_video(uint8_t ch, uint8_t attr) {
    for (size_t i = 0; i < video_size; i += 2) {
        video_memory[i] = ch;
        video_memory[i + 1] = attr;
    }
}

}  // namespace console

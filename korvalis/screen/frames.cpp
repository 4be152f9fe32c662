// Runs of characters, filled and scrolled rectangles, framed windows.
#include <algorithm>
#include <cstring>

#include "console/screen/video.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

// Indexed by style 1-5. Entry 0 is never reached, because draw_frame takes any other style as 1.
const FrameStyle frame_styles[6] = {
    {0, 0, 0, 0, 0, 0},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},  // single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},  // double
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},  // double sides, single top and bottom
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},  // single sides, double top and bottom
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blank edges
};

namespace {
// Writes ch count times from the cursor along the row, cut at column 80.
void write_run(uint8_t ch, int count, const uint8_t* attr) {
    // Writes from the cursor without moving it. A null attr keeps each cell's colours, and a count
    // of 0 or less writes nothing.
    int row = where_y();
    int last = std::min(where_x() + count - 1, console::screen_columns);
    for (int c = where_x(); c <= last; ++c) {
        size_t at = console::cell_offset(c, row);
        console::video_memory[at] = ch;
        if (attr) console::video_memory[at + 1] = *attr;
    }
}

void clip_rect(int& left, int& top, int& right, int& bottom) {
    left = std::max(left, 1);
    top = std::max(top, 1);
    right = std::min(right, console::screen_columns);
    bottom = std::min(bottom, console::screen_rows);
}

void blank_row(int row, int left, int right) {
    for (int c = left; c <= right; ++c) console::set_cell(c, row, ' ', text_attr());
}

// Copies character and attribute pairs, two bytes per cell, as one block, so it takes the cells of
// a row to lie next to each other.
void copy_row_part(int from_row, int to_row, int left, int right) {
    std::memmove(&console::video_memory[console::cell_offset(left, to_row)],
                 &console::video_memory[console::cell_offset(left, from_row)],
                 static_cast<size_t>(right - left + 1) * 2);
}
}  // namespace

void put_chars(uint8_t ch, int count, int background, int foreground) {
    set_text_color(foreground);
    set_text_background(background);
    uint8_t attr = text_attr();
    write_run(ch, count, &attr);
}

void put_chars_plain(uint8_t ch, int count) { write_run(ch, count, nullptr); }

void fill_area(int left, int top, int width, int height, uint8_t ch, int background,
               int foreground) {
    if (Settings::snow_check) wait_retrace();
    for (int row = top; row < top + height; ++row) {
        goto_xy(left, row);
        put_chars(ch, width, background, foreground);
    }
}

void scroll_up(int lines, int left, int top, int right, int bottom) {
    if (Settings::snow_check) wait_retrace();
    clip_rect(left, top, right, bottom);
    if (left > right || top > bottom) return;
    int height = bottom - top + 1;
    // Zero, a negative count, or a count at least the height clears the whole area, which
    // draw_frame relies on. Otherwise, with top 5, bottom 10 and 2 lines, rows 7-10 move to 5-8
    // and rows 9-10 are blanked in the current colours.
    if (lines <= 0 || lines >= height) lines = height;
    for (int r = top; r + lines <= bottom; ++r) copy_row_part(r + lines, r, left, right);
    for (int r = bottom - lines + 1; r <= bottom; ++r) blank_row(r, left, right);
}

void scroll_down(int lines, int left, int top, int right, int bottom) {
    if (Settings::snow_check) wait_retrace();
    clip_rect(left, top, right, bottom);
    if (left > right || top > bottom) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    // Runs from the bottom up so each source row is read before it is overwritten.
    for (int r = bottom; r - lines >= top; --r) copy_row_part(r - lines, r, left, right);
    for (int r = top; r < top + lines; ++r) blank_row(r, left, right);
}

void draw_frame(int left, int top, int width, int height, int style, int background,
                int foreground) {
    const FrameStyle& f = frame_styles[(style >= 1 && style <= 5) ? style : 1];
    int right = left + width - 1;
    int bottom = top + height - 1;
    set_text_color(foreground);
    set_text_background(background);
    // Clears the whole window in the colours just set. The edges drawn next write letters only, so
    // they keep those colours.
    scroll_up(0, left, top, right, bottom);

    auto put = [](int c, int r, uint8_t ch) {
        if (c >= 1 && c <= console::screen_columns && r >= 1 && r <= console::screen_rows)
            console::video_memory[console::cell_offset(c, r)] = ch;
    };
    put(left, top, f.top_left);
    put(right, top, f.top_right);
    put(left, bottom, f.bottom_left);
    put(right, bottom, f.bottom_right);
    goto_xy(left + 1, top);
    // A width under 3 leaves the top and bottom edges bare between the corners.
    put_chars_plain(f.horizontal, width - 2);
    goto_xy(left + 1, bottom);
    put_chars_plain(f.horizontal, width - 2);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        put(left, row, f.vertical);
        put(right, row, f.vertical);
    }

    // The shadow falls one row below the frame, shifted two columns right, and runs two columns
    // wide down the right side, starting one row below the top. Each part is drawn only when it
    // lies on screen. Colour 0 is a black background, or normal text on monochrome.
    if (top + height <= console::screen_rows) shade_row(left + 2, top + height, width, 0);
    if (left + width <= console::screen_columns) {
        shade_column(left + width, top + 1, height, 0);
        if (left + width < console::screen_columns) shade_column(left + width + 1, top + 1, height, 0);
    }
}

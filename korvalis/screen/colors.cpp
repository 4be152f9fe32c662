// Current colours, text output at the cursor and direct attribute writes.
#include "console/screen/video.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {
// The attribute for text written from here on: the low four bits are the foreground, bits 4-6 the
// background and bit 7 blink. It starts as foreground 7 on background 0.
uint8_t current_attr = 0x07;

uint8_t& attr_at(int column, int row) {
    return console::video_memory[console::cell_offset(column, row) + 1];
}

// Monochrome displays know normal, bright and inverse only.
uint8_t mono_shadow(uint8_t old, int color) {
    // Keeps only the blink bit of the old attribute and picks normal or inverse. For example, old
    // 0x8F with colour 0 gives 0x87, and with colour 4 gives 0xF0.
    return static_cast<uint8_t>((old & 0x80) | (color <= 2 ? 0x07 : 0x70));
}
}  // namespace

uint8_t text_attr() { return current_attr; }
void set_text_attr(uint8_t attr) { current_attr = attr; }

// On a colour adapter the background bits are kept and the old blink bit is dropped. Colours 16
// and up set blink and use their low four bits as the foreground, so 30 on 0x17 gives 0x9E.
void set_text_color(int color) {
    if (ScreenState::color_adapter) {
        uint8_t blink = color >= 16 ? 0x80 : 0;
        current_attr = static_cast<uint8_t>((current_attr & 0x70) | (color & 0x0F) | blink);
        return;
    }
    // Monochrome skips blinking colours entirely. It folds 0-2 to 0, 3-8 to 7 and 9-15 to 15,
    // keeping background and blink, so 14 becomes bright 15.
    if (color >= 16) return;
    uint8_t fg = color <= 2 ? 0 : (color <= 8 ? 7 : 15);
    current_attr = static_cast<uint8_t>((current_attr & 0xF0) | fg);
}

void set_text_background(int color) {
    if (ScreenState::color_adapter) {
        current_attr = static_cast<uint8_t>((current_attr & 0x8F) | ((color & 0x07) << 4));
        return;
    }
    if (color >= 16) return;
    // Monochrome backgrounds are black for 0-2 and inverse otherwise. Inverse also clears the
    // foreground, so 0x0F with background 4 becomes 0x70.
    if (color <= 2)
        current_attr = static_cast<uint8_t>(current_attr & 0x8F);
    else
        current_attr = static_cast<uint8_t>((current_attr & 0x80) | 0x70);
}

void goto_xy(int column, int row) { console::set_cursor_position(column, row); }
int where_x() { return console::cursor_column(); }
int where_y() { return console::cursor_row(); }

// Clips at the right edge and never leaves the cursor past the last column. Five letters written
// from screen_columns - 2 fill three cells and put the cursor on the last column.
void write_text(const std::string& text) {
    int column = where_x();
    int row = where_y();
    for (unsigned char ch : text) {
        if (column > console::screen_columns) break;
        console::set_cell(column, row, ch, current_attr);
        ++column;
    }
    goto_xy(column > console::screen_columns ? console::screen_columns : column, row);
}

void write_char(uint8_t ch) { write_text(std::string(1, static_cast<char>(ch))); }

// The terminal has no retrace to wait for; the snow check only decides
// whether the call is made, as it did on old colour adapters.
void wait_retrace() {}

void paint_bar(int column, int row, int width, int background, int foreground) {
    int last = column + width - 1;
    if (last > console::screen_columns) last = console::screen_columns;
    uint8_t attr;
    if (ScreenState::color_adapter)
        attr = static_cast<uint8_t>(background * 16 + foreground);
    else if (background <= 2)
        attr = static_cast<uint8_t>(foreground);
    else
        attr = static_cast<uint8_t>(0x70 | (foreground & 0x80));
    if (Settings::snow_check) wait_retrace();
    for (int c = column; c <= last; ++c) attr_at(c, row) = attr;
}

// A colour adapter keeps each cell's blink and foreground and sets only the background; monochrome
// uses mono_shadow. Only the right end is clipped.
void shade_row(int column, int row, int width, int color) {
    if (Settings::snow_check) wait_retrace();
    int last = column + width - 1;
    if (last > console::screen_columns) last = console::screen_columns;
    for (int c = column; c <= last; ++c) {
        uint8_t& a = attr_at(c, row);
        a = ScreenState::color_adapter ? static_cast<uint8_t>((a & 0x87) | (color << 4))
                                       : mono_shadow(a, color);
    }
}

void shade_column(int column, int row, int height, int color) {
    if (Settings::snow_check) wait_retrace();
    for (int r = row; r < row + height && r <= console::screen_rows; ++r) {
        uint8_t& a = attr_at(column, r);
        a = ScreenState::color_adapter ? static_cast<uint8_t>((a & 0x87) | (color << 4))
                                       : mono_shadow(a, color);
    }
}

// screen/: the video page in memory, the viewport onto it, the pacing of its presents.
// The PC text page held in memory. Everything above console/ draws by writing
// these 4000 bytes; the backend shows them.
#pragma once
#include <cstddef>
#include <cstdint>

namespace console {

constexpr int screen_columns = 80;
constexpr int screen_rows = 25;
constexpr size_t video_size = screen_columns * screen_rows * 2;  // 4000
constexpr size_t row_bytes = screen_columns * 2;                  // 160

constexpr int mode_color = 3;  // colour text mode
constexpr int mode_mono = 7;   // monochrome text mode

// Cursor shape bit that hides the cursor (start line 20h).
constexpr uint8_t cursor_invisible = 0x20;

// Cell (column, row), both from 1: character at (row-1)*160 + (column-1)*2,
// attribute one byte further.
constexpr size_t cell_offset(int column, int row) {
    return static_cast<size_t>(row - 1) * row_bytes + static_cast<size_t>(column - 1) * 2;
}

// The one text page. Attribute: bits 0-3 foreground, 4-6 background, 7 blink.
extern uint8_t video_memory[video_size];

inline uint8_t cell_char(int column, int row) { return video_memory[cell_offset(column, row)]; }
inline uint8_t cell_attr(int column, int row) { return video_memory[cell_offset(column, row) + 1]; }
inline void set_cell(int column, int row, uint8_t ch, uint8_t attr) {
    video_memory[cell_offset(column, row)] = ch;
    video_memory[cell_offset(column, row) + 1] = attr;
}

// Text mode: 3 on a colour terminal, 7 when the terminal has no colour or
// NO_COLOR is set. Setting a mode clears the page to blanks in 07h and homes
// the cursor, as the BIOS did.
int video_mode();
void set_video_mode(int mode);

// Cursor position (column 1-80, row 1-25) and shape (scan lines; a start line
// with bit 20h set hides it). Lines 0 to half the cell show a block, lower
// lines an underline.
void set_cursor_position(int column, int row);
int cursor_column();
int cursor_row();
void set_cursor_shape(uint8_t start_line, uint8_t end_line);
uint8_t cursor_start_line();
uint8_t cursor_end_line();
bool cursor_visible();

// Border (overscan) colour 0-15: the terminal area outside the 80x25 page.
void set_border_color(uint8_t color);
uint8_t border_color();

// Fill the whole page with one character and attribute.
void clear_video(uint8_t ch = ' ', uint8_t attr = 0x07);

}  // namespace console

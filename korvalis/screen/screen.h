// korvalis's screen services: colours, direct cell writes, frames, message
// windows, the stack of saved screen areas, cursor and sounds. Everything
// here writes the console's video memory directly.
#pragma once
#include <cstdint>
#include <string>

namespace ScreenState {
extern bool color_adapter;        // the start-up mode was not monochrome 7
extern int startup_mode;          // text mode at start-up
extern int startup_cursor_column;
extern int startup_cursor_row;
extern uint8_t cursor_end_line;   // end scan line found at start-up
extern bool startup_break_check;  // Ctrl-Break checking at start-up
extern bool break_check;          // the current Ctrl-Break checking state
extern uint8_t typematic;         // the last repeat rate/delay byte set
}  // namespace ScreenState

namespace SaveStack {
constexpr int max_capacity = 20;
constexpr size_t slot_size = 4000;
extern int capacity;  // slots allocated
extern int depth;     // slots in use; slot `depth` is the top
// For tests of the start-up refusal: slots beyond this many are refused
// (-1: no limit).
extern int allocation_limit;
}  // namespace SaveStack

// Frame styles 1-5: top-left, horizontal, top-right, vertical, bottom-left,
// bottom-right.
struct FrameStyle {
    uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};
extern const FrameStyle frame_styles[6];  // [1]..[5]

// ---- current colours and text output at the cursor -------------------------

// The attribute used by text output, clearing and scrolling.
uint8_t text_attr();
void set_text_attr(uint8_t attr);

void set_text_color(int color);
void set_text_background(int color);

// Cursor position (column, row from 1).
void goto_xy(int column, int row);
int where_x();
int where_y();

// Writes the text from the cursor in the current colours and moves the
// cursor past it; text beyond column 80 is cut.
void write_text(const std::string& text);
void write_char(uint8_t ch);

// ---- direct cell writes -----------------------------------------------------

void wait_retrace();
void paint_bar(int column, int row, int width, int background, int foreground);
void shade_row(int column, int row, int width, int color);
void shade_column(int column, int row, int height, int color);
void put_chars(uint8_t ch, int count, int background, int foreground);
void put_chars_plain(uint8_t ch, int count);
void fill_area(int left, int top, int width, int height, uint8_t ch, int background,
               int foreground);
void scroll_up(int lines, int left, int top, int right, int bottom);
void scroll_down(int lines, int left, int top, int right, int bottom);
void draw_frame(int left, int top, int width, int height, int style, int background,
                int foreground);

// ---- cursor, border, sounds, ticks --------------------------------------------

void hide_cursor();
void show_cursor();
void set_cursor_shape(uint8_t start_line, uint8_t end_line);
struct CursorShape {
    uint8_t start_line, end_line;
};
CursorShape read_cursor_shape();
void restore_cursor();
void wait_ticks(uint32_t n);
void set_border(int color);
void key_click(int frequency, int duration_ms);
void error_beep(int frequency, int duration_ms);

// ---- the save stack ---------------------------------------------------------

void save_screen();
void restore_screen();
void save_work_area();
void restore_work_area();
void dissolve_restore(int left, int top, int width, int height, int step);
// Allocates n slots; ends the program with exit code 1 when memory is short.
void allocate_save_slots(int n);
void release_save_slots();
// The image in slot n (1..capacity), for tests and the screen saver.
const uint8_t* save_slot(int n);

// ---- messages ---------------------------------------------------------------

void show_message(const std::string& text, int row, int background, int frame_color,
                  int text_color);
void show_message_and_wait(const std::string& text);

// ---- start-up and system state ------------------------------------------------

void screen_init();
// The path cut back after its last separator ('/'; a typed '\' counts too),
// the separator kept; empty when there is none.
std::string path_directory(const std::string& path);
struct VideoModeInfo {
    int mode, columns, page;
};
VideoModeInfo read_video_mode();
void set_video_mode(int mode);
void set_break_check(bool on);
void set_typematic(uint8_t rate_delay);

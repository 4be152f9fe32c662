// Start-up state of the screen services, cursor, border, sounds and the
// system settings that have no terminal counterpart but keep their state.
#include "console/console.h"
#include "korvalis/screen/hint_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace ScreenState {
bool color_adapter = true;
int startup_mode = console::mode_color;
int startup_cursor_column = 1;
int startup_cursor_row = 1;
uint8_t cursor_end_line = 7;
bool startup_break_check = false;
bool break_check = false;
uint8_t typematic = 0;
}  // namespace ScreenState

void screen_init() {
    VideoModeInfo mode = read_video_mode();
    ScreenState::color_adapter = mode.mode != console::mode_mono;
    CursorShape shape = read_cursor_shape();
    ScreenState::cursor_end_line = shape.end_line;
    Settings::cursor_size = shape.start_line;
    ScreenState::startup_mode = mode.mode;
    ScreenState::startup_cursor_column = where_x();
    ScreenState::startup_cursor_row = where_y();
    ScreenState::startup_break_check = ScreenState::break_check;
    set_typematic(0);
    // Presses and the wheel for the whole run; the terminal gets its mouse
    // back with the rest of its modes at every way out.
    console::set_mouse_reporting(true);
    take_hint_row_clicks();
}

void hide_cursor() { set_cursor_shape(console::cursor_invisible, 0); }

void show_cursor() { set_cursor_shape(Settings::cursor_size, ScreenState::cursor_end_line); }

void set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    console::set_cursor_shape(start_line, end_line);
}

CursorShape read_cursor_shape() {
    return CursorShape{console::cursor_start_line(), console::cursor_end_line()};
}

void restore_cursor() {
    goto_xy(ScreenState::startup_cursor_column, ScreenState::startup_cursor_row);
    show_cursor();
}

void wait_ticks(uint32_t n) { console::wait_ticks(n < 1 ? 1 : n); }

void set_border(int color) { console::set_border_color(static_cast<uint8_t>(color & 0x0F)); }

void key_click(int frequency, int duration_ms) {
    if (Settings::key_sound) console::tone(frequency, static_cast<uint32_t>(duration_ms));
}

void error_beep(int frequency, int duration_ms) {
    if (Settings::error_sound) console::tone(frequency, static_cast<uint32_t>(duration_ms));
}

std::string path_directory(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return std::string();
    return path.substr(0, cut + 1);
}

VideoModeInfo read_video_mode() { return VideoModeInfo{console::video_mode(), 80, 0}; }

void set_video_mode(int mode) { console::set_video_mode(mode); }

// Ctrl-Break checking and the keyboard's repeat rate have no terminal
// counterpart: the state is kept so that start-up and exit stay balanced.
void set_break_check(bool on) { ScreenState::break_check = on; }
void set_typematic(uint8_t rate_delay) { ScreenState::typematic = rate_delay; }

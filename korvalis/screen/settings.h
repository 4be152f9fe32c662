// The run-time options of korvalis. Every run starts with these defaults;
// nothing of them is ever stored.
#pragma once
#include <cstdint>

namespace Settings {
extern bool key_sound;        // off
extern bool error_sound;      // on
extern bool snow_check;       // off
extern bool list_to_printer;  // off: lists go to the screen
extern uint8_t border_color;  // 0
extern uint8_t cursor_size;   // the cursor's start line found at start-up
extern bool right_align;      // on
extern bool confirm_delete;   // on

// Puts every option back to its start value (cursor_size to 0 until the
// screen services read the real one).
void reset();
}  // namespace Settings

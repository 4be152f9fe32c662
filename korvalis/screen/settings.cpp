/*
 * Holds the run-time options as globals with their start values; reset writes exactly these values
 * back, so the state can start over from the defaults.
 */
#include "korvalis/screen/settings.h"

namespace Settings {
bool key_sound = false;
bool error_sound = true;
bool snow_check = false;
bool list_to_printer = false;
uint8_t border_color = 0;
uint8_t cursor_size = 0;
bool right_align = true;
bool confirm_delete = true;

void reset() {
    key_sound = false;
    error_sound = true;
    snow_check = false;
    list_to_printer = false;
    border_color = 0;
    cursor_size = 0;
    right_align = true;
    confirm_delete = true;
}
}  // namespace Settings

/*
 * Turns decoded mouse reports into page presses and keeps each button's down and latched flags;
 * status reads them and clears the latches, so a click that comes and goes between two status
 * calls still shows once.
 */
#include "console/input/mouse_buttons.h"

namespace console {

bool MouseButtons::take(const InputEvent& e, int view_top, MousePress& press) {
    if (mouse_press_of(e, view_top, press)) {
        column_ = press.column;
        row_ = press.row;
        if (press.button == MouseButton::left) left_down_ = left_latched_ = true;
        if (press.button == MouseButton::right) right_down_ = right_latched_ = true;
        return true;
    }
    if (e.mouse_press) return false;  // beside or below the page
    // A middle release changes nothing; a button 3 report from a legacy release raises both left
    // and right.
    if (e.mouse_button == 0) {
        left_down_ = false;
    } else if (e.mouse_button == 2) {
        right_down_ = false;
    } else if (e.mouse_button != 1) {
        // A report that does not say which button went up.
        left_down_ = right_down_ = false;
    }
    return false;
}

MouseStatus MouseButtons::status(bool on) {
    MouseStatus s;
    s.left = on && (left_down_ || left_latched_);
    s.right = on && (right_down_ || right_latched_);
    s.column = column_;
    s.row = row_;
    drop_latched();
    return s;
}

}  // namespace console

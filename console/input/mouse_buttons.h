// The buttons as the mouse driver's status call reports them
// (console::mouse_status), kept from a backend's decoded mouse reports: the
// terminal and the browser feed the same reports through the same rules.
#pragma once

#include "console/input/key_decoder.h"
#include "console/input/mouse.h"
#include "console/input/mouse_status.h"

namespace console {

class MouseButtons {
public:
    // A decoded mouse report (InputEvent::mouse), `view_top` the page row on
    // the window's first row. A press on the page: true, with the press for
    // the input queue. A release only notes that its button is up.
    bool take(const InputEvent& e, int view_top, MousePress& press);

    // What mouse_status reports while reporting is `on`: a button pressed
    // and released since the last call still shows down, once.
    MouseStatus status(bool on);

    // Presses not yet reported are forgotten (the keys that waited with them
    // were dropped).
    void drop_latched() { left_latched_ = right_latched_ = false; }

    // All buttons up (reporting switched, input reset).
    void reset() { left_down_ = right_down_ = left_latched_ = right_latched_ = false; }

private:
    bool left_down_ = false, right_down_ = false;
    bool left_latched_ = false, right_latched_ = false;
    int column_ = 1, row_ = 1;
};

}  // namespace console

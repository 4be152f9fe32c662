// Every key korvalis reads comes through the key wait, which keeps the
// last one in `last_key` and runs the screen saver after two idle minutes.
#pragma once
#include <cstdint>

struct KeyEvent {
    bool extended = false;  // the key's first byte was 0
    uint8_t code = 0;       // character code, or scan code when extended;
                            // 255 a left and 27 a right mouse button
};

// The last key read by wait_key. Code 27 means the user cancelled; commands
// set the code to 0 before they hand control back to a menu.
extern KeyEvent last_key;

namespace MouseState {
extern bool present;  // a mouse answered at start-up (cleared after the title)
extern bool left;
extern bool right;
extern int column;  // 1-80
extern int row;     // 1-25
}  // namespace MouseState

// Waits for a key (or, while the mouse is present, a button) into last_key;
// keys typed ahead while the program was busy are thrown away.
void wait_key();
// Waits until last_key.code is 73 ("I") or 78 ("N").
void wait_yes_no();
void mouse_poll();

// Drops the keys typed ahead while the program was busy, up to a pasted
// one: pasted text is typed key by key and never dropped.
void discard_waiting_keys();

// The steps of wait_key.
void idle_wait();
void screen_saver();

// Idle second changes after which the saver starts.
constexpr int saver_idle_seconds = 120;

// Switches mouse reporting off for the rest of the run (after the title).
void mouse_off();

// Every key korvalis reads comes through the key wait, which keeps the
// last one in `last_key` and runs the screen saver after two idle minutes.
// A mouse press reaches it as the keys it means on the active screen
// (console/input/mouse.h), so a click is handled exactly as those keys.
#pragma once
#include <cstdint>

struct KeyEvent {
    bool extended = false;  // the key's first byte was 0
    uint8_t code = 0;       // character code, or scan code when extended;
                            // 255 a left mouse button where a screen takes
                            // any button as a key (the title)
};

// The last key read by wait_key. Code 27 means the user cancelled; commands
// set the code to 0 before they hand control back to a menu.
extern KeyEvent last_key;

// The code a left (or middle) button gives on a screen that takes any
// button as a key; the right button gives 27.
constexpr uint8_t any_button_code = 255;

// Waits for a key (or a click that means keys on the active screen) into
// last_key; keys and clicks typed ahead while the program was busy are
// thrown away.
void wait_key();
// Waits until last_key.code is 73 ("I") or 78 ("N").
void wait_yes_no();

// Drops the keys typed ahead while the program was busy, up to a pasted
// one: pasted text is typed key by key and never dropped.
void discard_waiting_keys();

// The steps of wait_key.
void idle_wait();
void screen_saver();

// Idle second changes after which the saver starts.
constexpr int saver_idle_seconds = 120;

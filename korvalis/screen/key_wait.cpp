// The key wait: blocks until a key or the next second, counts idle seconds
// for the screen saver, and keeps the key in last_key.
#include "console/console.h"
#include "console/input/keys.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/message_window.h"

KeyEvent last_key;

void discard_waiting_keys() { console::drop_typed_ahead(); }

void idle_wait() {
    last_key.code = 0;
    for (;;) {
        int noted = console::time_of_day().second;
        int idle = 0;
        while (!console::key_available() && idle <= saver_idle_seconds) {
            // Sleep until input or the next second; nothing spins here.
            console::wait_input_until(console::monotonic_ms() + console::ms_to_next_second());
            int second = console::time_of_day().second;
            if (second == 0) noted = 0;
            if (second > noted) {
                noted = second;
                ++idle;
            }
        }
        if (idle > saver_idle_seconds) {
            screen_saver();
            // The key that ended the saver only ends the saver.
            discard_waiting_keys();
        }
        if (console::key_available()) break;
    }
}

void wait_key() {
    idle_wait();
    console::PcKey k = console::read_key();
    last_key.extended = k.extended;
    last_key.code = k.code;
    // Keys that piled up while the program was busy are dropped, so a held
    // arrow never runs ahead of the screen; a paste, and the rest of a
    // click's keys, go on key by key.
    discard_waiting_keys();
}

void wait_yes_no() {
    const QuestionMouse mouse;
    for (;;) {
        wait_key();
        uint8_t c = last_key.code;
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
        if (c == console::ascii::esc) c = 'N';
        if (c == 255) c = 'I';
        last_key.code = c;
        if (c == 'I' || c == 'N') return;
    }
}

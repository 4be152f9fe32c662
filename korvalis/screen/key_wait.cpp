// The key wait: blocks until a key or the next second, counts idle seconds
// for the screen saver, and keeps the key in last_key.
#include "console/console.h"
#include "console/keys.h"
#include "korvalis/screen/key_wait.h"

KeyEvent last_key;

namespace MouseState {
bool present = false;
bool left = false;
bool right = false;
int column = 1;
int row = 1;
}  // namespace MouseState

namespace {
bool button_down() { return MouseState::present && (MouseState::left || MouseState::right); }

}  // namespace

void discard_waiting_keys() {
    // Pasted text is typed, never dropped: the keys typed ahead before it go.
    while (console::key_available() && !console::next_key_pasted()) console::read_key();
}

void mouse_poll() {
    if (!MouseState::present) return;
    console::MouseStatus s = console::mouse_status();
    MouseState::left = s.left;
    MouseState::right = s.right;
    MouseState::column = s.column;
    MouseState::row = s.row;
}

void mouse_off() {
    MouseState::present = false;
    MouseState::left = MouseState::right = false;
    console::set_mouse_reporting(false);
}

void idle_wait() {
    last_key.code = 0;
    for (;;) {
        int noted = console::time_of_day().second;
        int idle = 0;
        mouse_poll();
        while (!console::key_available() && !button_down() && idle <= saver_idle_seconds) {
            // Sleep until input or the next second; nothing spins here.
            console::wait_input_until(console::monotonic_ms() + console::ms_to_next_second());
            int second = console::time_of_day().second;
            if (second == 0) noted = 0;
            if (second > noted) {
                noted = second;
                ++idle;
            }
            mouse_poll();
        }
        if (idle > saver_idle_seconds) {
            screen_saver();
            // The key that ended the saver only ends the saver.
            discard_waiting_keys();
        }
        if (button_down()) last_key.code = MouseState::right ? console::ascii::esc : 255;
        if (console::key_available() || button_down()) break;
    }
    while (button_down()) {
        console::delay_ms(10);
        mouse_poll();
    }
}

void wait_key() {
    idle_wait();
    if (console::key_available()) {
        console::PcKey k = console::read_key();
        last_key.extended = k.extended;
        last_key.code = k.code;
    } else {
        last_key.extended = false;
    }
    // Keys that piled up while the program was busy are dropped, so a held
    // arrow never runs ahead of the screen; a paste goes on key by key.
    discard_waiting_keys();
}

void wait_yes_no() {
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

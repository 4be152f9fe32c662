// The key wait: blocks until a key, counts idle seconds for the screen
// saver, and keeps the key in last_key.
#include <algorithm>

#include "console/console.h"
#include "console/input/keys.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/message_window.h"

KeyEvent last_key;

void discard_waiting_keys() { console::drop_typed_ahead(); }

namespace {

// Every change of the clock's seconds counts as an idle second, but the one
// from 59 to 0: the changes from second `last` on that bring `idle` past the
// saver's limit.
int changes_until_saver(int last, int idle) {
    int changes = 0;
    for (int second = last; idle <= saver_idle_seconds; ++changes) {
        second = (second + 1) % 60;
        if (second != 0) ++idle;
    }
    return changes;
}

}  // namespace

void idle_wait() {
    last_key.code = 0;
    for (;;) {
        int last = console::time_of_day().second;
        int idle = 0;
        while (!console::key_available() && idle <= saver_idle_seconds) {
            // Sleep until input or the change of the seconds that starts the
            // saver: nothing spins, and an idle program wakes twice a minute,
            // not every second. Under a minute a wait, so the changes passed
            // meanwhile are told by the seconds alone.
            int changes = std::min(changes_until_saver(last, idle), 30);
            const int64_t from = console::monotonic_ms();
            console::wait_input_until(from + console::ms_to_next_second() + 1000 * static_cast<int64_t>(changes - 1));
            int second = console::time_of_day().second;
            // A clock set back meanwhile does not pass for a minute of changes.
            int64_t most = (console::monotonic_ms() - from) / 1000 + 1;
            int passed = static_cast<int>(std::min<int64_t>((second - last + 60) % 60, most));
            idle += passed - (last + passed) / 60;  // the change to 0 did not count
            last = second;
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

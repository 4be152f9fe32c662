// Waits and the speaker on the terminal: every wait goes through the one
// blocking wait, so keys typed meanwhile are read with their real arrival
// time; the speaker is the bell. The clock itself is console/system_time.cpp.
#include "console/system_time.h"
#include "console/terminal/terminal_internal.h"

namespace console {

void wait_ticks(uint32_t n) { terminal::wait_until(tick_deadline_ms(n), false); }

void delay_ms(uint32_t ms) { terminal::wait_until(monotonic_ms() + ms, false); }

void tone(int freq_hz, uint32_t ms) {
    terminal::ring_bell();
    if (ms > 0) delay_ms(ms);
}

}  // namespace console

// The real clock of the terminal and the browser backends (the headless
// backend keeps a virtual one): the system's monotonic clock and local
// time, the 18.2 Hz tick counted from them, and random numbers. Each
// backend keeps its own waits and its speaker.
#pragma once
#include <cstdint>

namespace console {

// The monotonic millisecond at which `n` more ticks of the 18.2 Hz clock
// have passed (the end of a wait_ticks).
int64_t tick_deadline_ms(uint32_t n);

}  // namespace console

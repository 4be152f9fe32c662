// Shared procedures of the browser backend's files. Nothing above console/
// includes this.
#pragma once
#include <cstdint>

namespace console::web {

// Blocks (yielding to the browser) until the deadline (monotonic ms;
// negative: none) or, with want_input, until a key (or, while reported, a
// mouse press) is waiting. Presents first. Returns whether input waits.
bool wait_until(int64_t deadline_ms, bool want_input);

// Whether a key waits (for the printer's wait, which never blocks here).
bool key_waiting();

}  // namespace console::web

// Waits and the speaker in the browser: every wait goes through the one
// yielding wait; the speaker is a tone of Web Audio. The clock itself is
// console/system_time.cpp (performance.now and the browser's local time
// under Emscripten's C library).
#include <emscripten.h>

#include "console/console.h"
#include "console/system_time.h"
#include "console/web/web_internal.h"

// clang-format off
EM_JS(void, js_tone, (int freq_hz, int ms), { Module.web.tone(freq_hz, ms); });
// clang-format on

namespace console {

void wait_ticks(uint32_t n) { web::wait_until(tick_deadline_ms(n), false); }

void delay_ms(uint32_t ms) { web::wait_until(monotonic_ms() + ms, false); }

void tone(int freq_hz, uint32_t ms) {
    js_tone(freq_hz, static_cast<int>(ms));
    if (ms > 0) delay_ms(ms);
}

}  // namespace console

// Time in the browser: the monotonic clock (performance.now), local time
// and date (the browser's time zone), the 18.2 Hz tick and the waits, all
// through the one yielding wait; the speaker as a tone of Web Audio.
#include <emscripten.h>
#include <time.h>

#include <ctime>
#include <random>

#include "console/console.h"
#include "console/web/web_internal.h"

// clang-format off
EM_JS(void, js_tone, (int freq_hz, int ms), { Module.web.tone(freq_hz, ms); });
// clang-format on

namespace console {

namespace {

std::tm local_now(long* nanoseconds) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm t{};
    localtime_r(&ts.tv_sec, &t);
    if (nanoseconds) *nanoseconds = ts.tv_nsec;
    return t;
}

int64_t ticks_at(int64_t ms) { return ms * 182 / 10000; }
int64_t ms_of_tick(int64_t ticks) { return (ticks * 10000 + 181) / 182; }

std::mt19937& generator() {
    static std::mt19937 rng = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::seed_seq seq{static_cast<uint32_t>(ts.tv_sec), static_cast<uint32_t>(ts.tv_nsec)};
        return std::mt19937(seq);
    }();
    return rng;
}

}  // namespace

int64_t monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TimeOfDay time_of_day() {
    long ns = 0;
    std::tm t = local_now(&ns);
    return TimeOfDay{t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(ns / 10000000)};
}

Date today() {
    std::tm t = local_now(nullptr);
    return Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday};
}

uint32_t tick_count() { return static_cast<uint32_t>(ticks_at(monotonic_ms())); }

void wait_ticks(uint32_t n) {
    int64_t target = ticks_at(monotonic_ms()) + n;
    web::wait_until(ms_of_tick(target), false);
}

void delay_ms(uint32_t ms) { web::wait_until(monotonic_ms() + ms, false); }

int64_t ms_to_next_second() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return 1000 - ts.tv_nsec / 1000000;
}

void tone(int freq_hz, uint32_t ms) {
    js_tone(freq_hz, static_cast<int>(ms));
    if (ms > 0) delay_ms(ms);
}

uint32_t random_below(uint32_t n) {
    if (n == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(generator());
}

}  // namespace console

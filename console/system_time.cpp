// The system's clock as the console's: the monotonic clock (on the
// terminal the kernel's, in the browser the page's performance.now),
// local time and date, the 18.2 Hz tick and random numbers.
#include "console/system_time.h"

#include <time.h>
#include <unistd.h>

#include <ctime>
#include <random>

#include "console/console.h"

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

// Ticks since the monotonic clock's origin, as the headless clock counts
// them: ms * 18.2 / 1000.
int64_t ticks_at(int64_t ms) { return ms * 182 / 10000; }

// The first millisecond at which the tick count reaches `ticks`.
int64_t ms_of_tick(int64_t ticks) { return (ticks * 10000 + 181) / 182; }

std::mt19937& generator() {
    static std::mt19937 rng = [] {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::seed_seq seq{static_cast<uint32_t>(ts.tv_sec), static_cast<uint32_t>(ts.tv_nsec),
                          static_cast<uint32_t>(getpid())};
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

int64_t tick_deadline_ms(uint32_t n) { return ms_of_tick(ticks_at(monotonic_ms()) + n); }

int64_t ms_to_next_second() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return 1000 - ts.tv_nsec / 1000000;
}

uint32_t random_below(uint32_t n) {
    if (n == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(generator());
}

}  // namespace console

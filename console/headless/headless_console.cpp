// The headless PC: the console header implemented in memory for the tests.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <deque>
#include <random>

#include "console/console.h"
#include "console/text/glyphs.h"
#include "console/headless/headless.h"
#include "console/input/input_queue.h"
#include "console/input/key_decoder.h"
#include "console/screen/present_pacing.h"
#include "console/files/printer.h"
#include "console/screen/viewport.h"

namespace headless {
namespace {

// A waiting program may idle this long past the last key before the run is
// taken as stuck (a loop that never asks for a key).
constexpr int64_t runaway_ms = 6 * 3600 * 1000;

struct Machine {
    int64_t now = 0;              // virtual monotonic ms
    int waits = 0;                // the program's waits for input that reached their time
    std::time_t wall_base = 0;    // wall-clock seconds at now == 0
    std::deque<ScriptKey> script;
    int64_t script_clock = 0;     // when the last scripted key was read
    console::InputQueue queue;    // keys and presses that have arrived
    std::vector<Tone> tone_log;
    std::string printer;
    int printer_error = 0;
    int refused = 0;
    int64_t printer_busy_ms = 0;   // virtual time each write waits for the printer
    int64_t printer_owed_ms = 0;   // what an interrupted write still has to wait
    int printer_job_error = 0;     // the next job end's answer
    int jobs_ended = 0;
    int jobs_abandoned = 0;
    int presents = 0;
    std::function<void()> present_hook;
    bool mouse_on = false;
    std::mt19937 rng{1};
    // The window the page is shown in: its rows, and through them the view
    // of a window one row short of the page (console/screen/viewport.h).
    int window_rows = console::screen_rows;
    int spare_row = 1;
    int view_top = 1;
    int requested_view_top = 0;
    bool shown_valid = false;
    uint8_t shown[console::video_size] = {};
};

Machine m;

std::time_t make_local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Moves every scripted key that is due by `until` into the queue. A key is
// due its delay after the previous scripted key was read; keys marked
// `together` arrive with the one before them (typed ahead).
void deliver_due(int64_t until) {
    while (!m.script.empty()) {
        const ScriptKey& next = m.script.front();
        if (!m.queue.empty()) {
            if (!next.together) break;
        } else {
            // A key comes at the earliest a millisecond after the one before
            // was read, so it is never taken for one typed ahead.
            int64_t due = m.script_clock + (next.delay_ms > 0 ? next.delay_ms : 1);
            if (due > until) break;
            if (due > m.now) m.now = due;
        }
        bool dropped = next.mouse && !m.mouse_on;  // clicks nobody reports
        if (dropped) m.script_clock = m.now;
        else if (next.mouse) {
            console::MousePress press = next.press;
            press.time_ms = m.now;
            m.queue.push_press(press);
        }
        else m.queue.push_key(next.key, next.pasted);
        m.script.pop_front();
    }
}

void check_runaway() {
    if (m.now - m.script_clock > runaway_ms) throw ScriptEnded();
}

void advance_to(int64_t t) {
    if (t > m.now) m.now = t;
    check_runaway();
}

}  // namespace

void reset(bool mono) {
    m = Machine{};
    console::set_progress_hook(console::present_if_due);
    m.wall_base = make_local(2026, 3, 14, 10, 0, 0);
    console::set_video_mode(mono ? console::mode_mono : console::mode_color);
    console::set_border_color(0);
    console::set_cursor_position(1, 1);
    // The fresh machine's screen counts as shown, at time 0.
    console::note_present(m.now);
}

ScriptKey key(uint8_t code) { return ScriptKey{console::plain_key(code)}; }
ScriptKey ext(uint8_t scan) { return ScriptKey{console::extended_key(scan)}; }
ScriptKey after(int64_t delay_ms, ScriptKey k) {
    k.delay_ms = delay_ms;
    return k;
}
ScriptKey press(console::MouseButton button, int column, int row, uint8_t modifiers) {
    ScriptKey k;
    k.mouse = true;
    k.press.button = button;
    k.press.column = column;
    k.press.row = row;
    k.press.modifiers = modifiers;
    return k;
}
ScriptKey click(bool right) { return press(right ? console::MouseButton::right : console::MouseButton::left, 1, 1); }
ScriptKey click_at(int column, int row) { return press(console::MouseButton::left, column, row); }
ScriptKey right_click_at(int column, int row) { return press(console::MouseButton::right, column, row); }
ScriptKey wheel(bool up, int column, int row) {
    return press(up ? console::MouseButton::wheel_up : console::MouseButton::wheel_down, column, row);
}

void push(const ScriptKey& k) { m.script.push_back(k); }
void push(std::initializer_list<ScriptKey> keys) {
    for (const ScriptKey& k : keys) push(k);
}

void type(const std::string& text) {
    for (unsigned char c : text) push(key(c));
}

void type_terminal(const std::string& bytes) {
    console::KeyDecoder decoder;
    std::vector<console::InputEvent> events;
    console::decode_bytes(decoder, bytes, 0, events);
    console::decode_timeout(decoder, 1000, events);
    bool in_paste = false;
    for (const console::InputEvent& e : events) {
        if (e.kind == console::InputEvent::mouse) {
            ScriptKey k;
            k.mouse = true;
            if (console::mouse_press_of(e, 1, k.press)) push(k);
            in_paste = false;
            continue;
        }
        if (e.kind != console::InputEvent::key_press) continue;
        ScriptKey k{e.key};
        k.pasted = e.pasted;
        // A paste arrives whole: its keys after the first come with it.
        k.together = e.pasted && in_paste;
        in_paste = e.pasted;
        push(k);
    }
}

size_t keys_left() { return m.script.size() + m.queue.size(); }

int64_t now_ms() { return m.now; }
int timed_out_waits() { return m.waits; }

void set_wall_clock(int year, int month, int day, int hour, int minute, int second) {
    m.wall_base = make_local(year, month, day, hour, minute, second) - m.now / 1000;
}

const std::vector<Tone>& tones() { return m.tone_log; }
void clear_tones() { m.tone_log.clear(); }

const std::string& printer_output() { return m.printer; }
void set_printer_error(int dos_error) { m.printer_error = dos_error; }
int printer_writes_refused() { return m.refused; }
void set_printer_busy_ms(int64_t ms) { m.printer_busy_ms = ms; }
void set_printer_job_error(int dos_error) { m.printer_job_error = dos_error; }
int printer_jobs_ended() { return m.jobs_ended; }
int printer_jobs_abandoned() { return m.jobs_abandoned; }

int present_count() { return m.presents; }
void set_window_rows(int rows, int spare_row) {
    m.window_rows = rows;
    m.spare_row = spare_row;
    m.shown_valid = false;
}
void on_present(std::function<void()> hook) { m.present_hook = std::move(hook); }
bool mouse_reporting() { return m.mouse_on; }

std::string row_text(int row, int column, int width) {
    std::string s;
    for (int c = column; c < column + width && c <= console::screen_columns; ++c)
        s.push_back(static_cast<char>(console::cell_char(c, row)));
    return s;
}

std::string row_utf8(int row, int column, int width) {
    std::string s;
    for (unsigned char ch : row_text(row, column, width))
        console::append_utf8(s, console::cp437_to_unicode(ch));
    return s;
}

std::string screen_utf8() {
    std::string s;
    for (int r = 1; r <= console::screen_rows; ++r) {
        if (r > 1) s.push_back('\n');
        s += row_utf8(r);
    }
    return s;
}

}  // namespace headless

// ---- the console header ------------------------------------------------------

namespace console {

using headless::m;

void init(const InitOptions&) {}
void shutdown() {}

void exit_program(int code) { throw headless::ProgramExit(code); }

void emergency_exit(int sig, int status) {
    run_emergency_hook(sig);
    throw headless::ProgramExit(status);
}

// The view the window of window_rows would show after this present.
void follow_view() {
    auto changed = [](int row) {
        const size_t at = static_cast<size_t>(row - 1) * screen_columns * 2;
        return std::memcmp(m.shown + at, video_memory + at, screen_columns * 2) != 0;
    };
    ViewStep step;
    step.window_rows = m.window_rows;
    step.spare_row = m.spare_row;
    step.current_top = m.view_top;
    step.repaint = !m.shown_valid;
    step.cursor_visible = cursor_visible();
    step.cursor_row = cursor_row();
    step.requested_top = m.requested_view_top;
    step.top_row_changed = m.shown_valid && changed(1);
    step.bottom_row_changed = m.shown_valid && changed(screen_rows);
    m.view_top = next_view_top(step);
    m.requested_view_top = 0;
    std::memcpy(m.shown, video_memory, video_size);
    m.shown_valid = true;
}

int view_top() { return m.view_top; }

void restore_view(int top) { m.requested_view_top = top; }

void present() {
    ++m.presents;
    follow_view();
    note_present(m.now);
    if (m.present_hook) m.present_hook();
}

void present_if_due() {
    if (present_due(m.now)) present();
}

bool key_available() {
    headless::deliver_due(m.now);
    present_if_due();
    return m.queue.key_ready();
}

bool wait_input_until(int64_t deadline_ms) {
    present();
    headless::deliver_due(m.now);
    if (!m.queue.empty()) return true;
    if (m.script.empty()) throw headless::ScriptEnded();
    headless::deliver_due(deadline_ms < 0 ? INT64_MAX : deadline_ms);
    if (m.queue.empty()) {
        headless::advance_to(deadline_ms);
        ++m.waits;
    }
    return !m.queue.empty();
}

bool next_key_pasted() { return key_available() && m.queue.front_kept(); }

void drop_typed_ahead() {
    headless::deliver_due(m.now);
    m.queue.drop_typed_ahead();
}

PcKey read_key() {
    while (!key_available()) wait_input_until(-1);
    m.script_clock = m.now;
    return m.queue.pop_key();
}

bool set_mouse_reporting(bool on) {
    m.mouse_on = on && !mouse_left_to_terminal();
    return !mouse_left_to_terminal();
}

// The programs take presses through the queue; nothing shows a raw mouse here.
MouseStatus mouse_status() { return MouseStatus{}; }

int64_t monotonic_ms() { return m.now; }

namespace {
std::tm wall_tm() {
    std::time_t t = m.wall_base + static_cast<std::time_t>(m.now / 1000);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
}  // namespace

TimeOfDay time_of_day() {
    std::tm t = wall_tm();
    return TimeOfDay{t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>((m.now % 1000) / 10)};
}

Date today() {
    std::tm t = wall_tm();
    return Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday};
}

uint32_t tick_count() { return static_cast<uint32_t>(m.now * 182 / 10000); }

void wait_ticks(uint32_t n) {
    present();
    uint64_t target = static_cast<uint64_t>(tick_count()) + n;
    // First virtual millisecond at which the tick count reaches target.
    int64_t t = static_cast<int64_t>((target * 10000 + 181) / 182);
    headless::advance_to(t);
}

void delay_ms(uint32_t ms) {
    present();
    headless::advance_to(m.now + ms);
}

int64_t ms_to_next_second() { return 1000 - (m.now % 1000); }

void tone(int freq_hz, uint32_t ms) {
    m.tone_log.push_back(headless::Tone{freq_hz, ms, m.now});
    headless::advance_to(m.now + ms);
}

uint32_t random_below(uint32_t n) {
    if (n == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(m.rng);
}

int printer_write(const uint8_t* data, size_t size, size_t* sent) {
    if (sent != nullptr) *sent = 0;
    if (size == 0) return 0;
    if (m.printer_error != 0) {
        ++m.refused;
        return m.printer_error;
    }
    if (m.printer_busy_ms > 0) {
        // A printer that holds every write: the wait sees keys and presents
        // as the terminal's does.
        if (m.printer_owed_ms == 0) m.printer_owed_ms = m.printer_busy_ms;
        const int64_t until = m.now + m.printer_owed_ms;
        for (;;) {
            if (m.queue.key_ready()) {
                m.printer_owed_ms = std::max<int64_t>(1, until - m.now);
                return printer_key_waiting;
            }
            present_if_due();
            if (m.now >= until) break;
            int64_t next = until;
            int64_t due = present_due_at();
            if (due > m.now && due < next) next = due;
            headless::deliver_due(next);
            if (m.queue.empty()) headless::advance_to(next);
        }
        m.printer_owed_ms = 0;
    }
    m.printer.append(reinterpret_cast<const char*>(data), size);
    return 0;
}

int printer_end_job() {
    if (int err = m.printer_job_error) {
        m.printer_job_error = 0;
        return err;
    }
    ++m.jobs_ended;
    return 0;
}

void printer_abandon_job() { ++m.jobs_abandoned; }

void printer_close() {}

}  // namespace console

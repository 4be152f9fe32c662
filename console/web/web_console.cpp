// The browser backend: the page drawn by the site's script from video
// memory, browser events into the PC key queue and the mouse status, and
// the one wait that yields to the browser (Asyncify) until an event or a
// deadline, so an idle page costs nothing between the clock's wake-ups.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/text/glyphs.h"
#include "console/input/input_queue.h"
#include "console/input/mouse_buttons.h"
#include "console/screen/present_pacing.h"
#include "console/web/web.h"
#include "console/web/web_input.h"
#include "console/web/web_internal.h"

// ---- the page's side (console/web/site/page.js, Module.web) -------------------

// clang-format off
EM_JS(void, js_show, (const uint8_t* page, int mode, int column, int row, int visible, int block,
                      int border, int mda_underline, int unsaved), {
    Module.web.show(page, mode, column, row, visible, block, border, mda_underline, unsaved);
});
EM_JS(int, js_wait, (double timeout_ms), {
    return Asyncify.handleSleep(function(wakeUp) { Module.web.wait(timeout_ms, wakeUp); });
});
EM_JS(int, js_mono_wanted, (), { return Module.web.mono ? 1 : 0; });
EM_JS(void, js_ended, (int code), { Module.web.ended(code); });
EM_JS(void, js_beep, (), { Module.web.tone(800, 60); });
// clang-format on

namespace console::web {
namespace {

bool active = false;
bool mda_underline = true;
UnsavedQuery unsaved_query = nullptr;
// Keys and mouse presses in the order they came; a press becomes the keys
// of the active screen when it reaches the front (console/input/mouse.h).
InputQueue queue;
bool mouse_on = false;
MouseButtons buttons;
uint32_t glyph_table[256];

void take(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::key_press:
        queue.push_key(e.key, e.pasted);
        break;
    case InputEvent::mouse: {
        if (!mouse_on) break;
        MousePress press;
        if (buttons.take(e, 1, press)) {
            press.time_ms = monotonic_ms();
            queue.push_press(press);
        }
        break;
    }
    case InputEvent::undecodable:
        js_beep();
        break;
    }
}

bool take_all(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) take(e);
    return !events.empty();
}

bool input_waiting() { return !queue.empty(); }

}  // namespace

void set_unsaved_query(UnsavedQuery query) { unsaved_query = query; }

bool key_waiting() { return queue.key_ready(); }

bool wait_until(int64_t deadline_ms, bool want_input) {
    for (;;) {
        present();
        if (want_input && input_waiting()) return true;
        const int64_t now = monotonic_ms();
        if (deadline_ms >= 0 && now >= deadline_ms) return want_input && input_waiting();
        js_wait(deadline_ms < 0 ? -1.0 : static_cast<double>(deadline_ms - now));
    }
}

}  // namespace console::web

// ---- events from the page -------------------------------------------------------

extern "C" {

// The page writes a keydown's KeyboardEvent.key here (UTF-8, NUL-ended).
char web_key_text[64];
EMSCRIPTEN_KEEPALIVE char* web_key_buffer() { return web_key_text; }

// Modifiers: 1 Shift, 2 Ctrl, 4 Alt, 8 Meta. Returns 1 when the key is the
// programs' (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int web_key(int modifiers) {
    console::web::BrowserKey k;
    k.key = std::string(web_key_text, strnlen(web_key_text, sizeof web_key_text));
    k.shift = (modifiers & 1) != 0;
    k.ctrl = (modifiers & 2) != 0;
    k.alt = (modifiers & 4) != 0;
    k.meta = (modifiers & 8) != 0;
    const std::string bytes = console::web::terminal_bytes(k);
    if (bytes.empty()) return 0;
    console::web::take_all(console::web::key_events(k));
    return 1;
}

EMSCRIPTEN_KEEPALIVE void web_paste(const char* text) { console::web::take_all(console::web::paste_events(text)); }

// A button of MouseEvent.button, or a wheel turn, at a point (x, y) of the
// page drawn w by h pixels.
EMSCRIPTEN_KEEPALIVE int web_mouse(int button, int press, double x, double y, double w, double h) {
    using namespace console::web;
    return take_all(button_events(button, press != 0, cell_at(x, w, console::screen_columns),
                                  cell_at(y, h, console::screen_rows)))
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE int web_wheel(double delta_y, int delta_mode, double x, double y, double w, double h) {
    using namespace console::web;
    return take_all(wheel_events(delta_y, delta_mode, cell_at(x, w, console::screen_columns),
                                 cell_at(y, h, console::screen_rows)))
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE int web_mouse_reporting() { return console::web::mouse_on ? 1 : 0; }

// The page is being left for good (pagehide): what a hangup is on the
// terminal. The program's emergency hook keeps unsaved work as its
// recovery copy; the page then writes the folder to the browser's storage.
EMSCRIPTEN_KEEPALIVE void web_leaving() { console::run_emergency_hook(SIGHUP); }

// The code-page glyphs as Unicode code points, for the page's text.
EMSCRIPTEN_KEEPALIVE const uint32_t* web_glyphs() {
    for (int i = 0; i < 256; ++i) {
        const char32_t ch = console::cp437_to_unicode(static_cast<uint8_t>(i));
        console::web::glyph_table[i] = ch == 0 ? U' ' : static_cast<uint32_t>(ch);
    }
    return console::web::glyph_table;
}

}  // extern "C"

// ---- the console header -----------------------------------------------------

namespace console {

void init(const InitOptions& options) {
    using namespace web;
    if (active) return;
    // Emscripten's C library starts with a umask of 0777: every file the
    // program made (a database saved under a new name, a recovery copy)
    // would have mode 000, and its file system, which checks modes, would
    // refuse to open it again, to the program and to the page alike.
    ::umask(022);
    mda_underline = options.mono_attributes;
    set_video_mode(js_mono_wanted() ? mode_mono : mode_color);
    queue.clear();
    buttons.reset();
    active = true;
    set_progress_hook(present_if_due);
}

void shutdown() {
    using namespace web;
    if (!active) return;
    present();
    active = false;
    set_progress_hook(nullptr);
    js_ended(0);
}

void exit_program(int code) {
    shutdown();
    std::exit(code);
}

void emergency_exit(int sig, int status) {
    shutdown();
    run_emergency_hook(sig);
    std::exit(status);
}

void present() {
    using namespace web;
    const bool unsaved = unsaved_query != nullptr && unsaved_query();
    const int mode = video_mode();
    const int lines = mode == mode_mono ? 14 : 8;
    const bool block = (cursor_start_line() & 0x1F) <= lines / 2;
    js_show(video_memory, mode, cursor_column(), cursor_row(), cursor_visible() ? 1 : 0, block ? 1 : 0,
            border_color(), mda_underline ? 1 : 0, unsaved ? 1 : 0);
    note_present(monotonic_ms());
}

// The page always shows all 25 rows.
int view_top() { return 1; }
void restore_view(int) {}

void present_if_due() {
    if (present_due(monotonic_ms())) present();
}

bool key_available() {
    present_if_due();
    return web::queue.key_ready();
}

PcKey read_key() {
    using namespace web;
    while (!queue.key_ready()) wait_until(-1, true);
    return queue.pop_key();
}

bool next_key_pasted() { return key_available() && web::queue.front_kept(); }

void drop_typed_ahead() { web::queue.drop_typed_ahead(); }

bool wait_input_until(int64_t deadline_ms) { return web::wait_until(deadline_ms, true); }

bool set_mouse_reporting(bool on) {
    using namespace web;
    // --no-mouse leaves the mouse to the browser (its selection of text).
    const bool can = !mouse_left_to_terminal();
    mouse_on = on && can;
    buttons.reset();
    return can;
}

MouseStatus mouse_status() {
    return web::buttons.status(web::mouse_on);
}

}  // namespace console

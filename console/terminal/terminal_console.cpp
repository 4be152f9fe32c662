// The terminal backend's lifecycle: taking the terminal over, giving it
// back, and the modes that are switched on the way in and out.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/screen/present_pacing.h"
#include "console/terminal/printer_wait.h"
#include "console/terminal/terminal_internal.h"

namespace terminal {

namespace state {
bool active = false;
bool alternate_screen = true;
bool mono_attributes = true;
bool have_termios = false;
struct termios saved_termios;
Caps caps;
Shown shown;
int term_columns = console::screen_columns;
int term_rows = console::screen_rows;
bool linux_console = false;
int spare_row = 1;
int requested_view_top = 0;
}  // namespace state

namespace {

// Ask xterm to send Alt+key as Esc before the key (the decoder reads that
// form), and give the setting back at the end.
const char* const alt_esc_on = "\x1b[?1036h";
// Bracketed paste: pasted text comes between markers, so that it can be
// told from typing and is never dropped as keys typed ahead.
const char* const paste_on = "\x1b[?2004h";

void shutdown_at_exit() { console::shutdown(); }

}  // namespace

void query_size() {
    winsize ws{};
    if ((ioctl(output_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) ||
        (ioctl(input_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)) {
        state::term_columns = ws.ws_col;
        state::term_rows = ws.ws_row;
    } else {
        // Not a terminal (a pipe in a benchmark): the page's own size.
        state::term_columns = console::screen_columns;
        state::term_rows = console::screen_rows;
    }
}

void enter_terminal_modes() {
    if (state::have_termios) {
        struct termios raw = state::saved_termios;
        // Every key reaches the program: no line editing, no echo, no
        // signals from Ctrl+C/Ctrl+Z/Ctrl+\, no flow control on Ctrl+S/Q, no
        // Ctrl+V/Ctrl+O specials, Enter as CR.
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                              INPCK | PARMRK);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
        raw.c_cflag |= CS8;
        // read() never blocks: the waits block in poll().
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(input_fd, TCSANOW, &raw);
    }
    std::string out;
    if (state::alternate_screen) out += state::caps.smcup;
    out += alt_esc_on;
    out += paste_on;
    if (mouse_reporting_on()) out += mouse_sequence(true);
    write_all(out);
    invalidate(state::shown);
    state::shown.style_known = false;
    state::shown.column = state::shown.row = 0;
    state::shown.cursor_visible = -1;
    state::shown.cursor_style = -1;
    // The leave sequence put the scroll region back to the whole window.
    state::shown.region_top = state::shown.region_bottom = 0;
}

void leave_terminal_modes() {
    write_all(leave_sequence(state::caps, state::shown, state::alternate_screen, console::cursor_row()));
    if (state::have_termios) tcsetattr(input_fd, TCSADRAIN, &state::saved_termios);
}

}  // namespace terminal

namespace console {

void init(const InitOptions& options) {
    using namespace terminal;
    if (state::active) return;
    // Glyphs go out as UTF-8 whatever the locale says: every terminal of
    // today takes it, and the code page has no other portable form.
    std::setlocale(LC_ALL, "");
    state::caps = load_caps();
    const char* term = std::getenv("TERM");
    state::linux_console = term != nullptr && std::strncmp(term, "linux", 5) == 0;
    state::alternate_screen = options.alternate_screen;
    state::spare_row = options.spare_row;
    state::mono_attributes = options.mono_attributes;
    state::have_termios = tcgetattr(input_fd, &state::saved_termios) == 0;
    query_size();

    const char* no_color = std::getenv("NO_COLOR");
    bool mono = state::caps.colors < 8 || (no_color != nullptr && no_color[0] != '\0');
    set_video_mode(mono ? mode_mono : mode_color);

    reset_input();
    state::shown = Shown{};
    prepare_crash_sequence();
    install_signal_handlers();
    static bool exit_hook = false;
    if (!exit_hook) {
        std::atexit(shutdown_at_exit);
        exit_hook = true;
    }
    enter_terminal_modes();
    state::active = true;
    set_progress_hook(present_if_due);
    set_printer_waiter(wait_for_printer);
    // No present here: a blank page sent now would only be overwritten by
    // the program's first one, which the first wait sends.
}

void shutdown() {
    using namespace terminal;
    if (!state::active) return;
    state::active = false;
    set_progress_hook(nullptr);
    set_printer_waiter(nullptr);
    leave_terminal_modes();
    remove_signal_handlers();
}

void exit_program(int code) {
    shutdown();
    std::exit(code);
}

}  // namespace console

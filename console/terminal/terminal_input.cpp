// Terminal input: bytes from standard input through the key decoder into
// the input queue (keys and mouse presses in the order they came), and the
// one blocking wait that every wait of the console goes through.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/tiocl.h>
#endif

#include <algorithm>
#include <deque>
#include <vector>

#include "console/input/input_queue.h"
#include "console/input/key_decoder.h"
#include "console/input/mouse_buttons.h"
#include "console/screen/present_pacing.h"
#include "console/terminal/terminal_internal.h"

namespace terminal {

namespace {

console::KeyDecoder decoder;
console::InputQueue queue;
bool input_closed = false;
constexpr uint8_t ctrl_backslash = 28;

bool mouse_on = false;
console::MouseButtons buttons;

// The Linux console sends Ctrl+Left as plain Left; the kernel tells whether
// Ctrl is held (shift state, bit 2).
bool linux_ctrl_held() {
#if defined(__linux__)
    char arg = TIOCL_GETSHIFTSTATE;
    if (ioctl(input_fd, TIOCLINUX, &arg) == 0) return (arg & 4) != 0;
#endif
    return false;
}

// The keys that leave the program from the request to enlarge the window.
bool quit_key(console::PcKey key) {
    return !key.extended && (key.code == 'q' || key.code == 'Q' || key.code == console::ascii::ctrl_c ||
                             key.code == ctrl_backslash);
}

// While the window is too small the page cannot be seen: keys are not kept
// to act blind later. A quit key ends the program the way SIGTERM does (the
// same handler and exit path, with whatever that path saves).
void take_while_small(const console::InputEvent& e) {
    if (e.kind == console::InputEvent::key_press && quit_key(e.key)) raise(SIGTERM);
}

void take(const console::InputEvent& e) {
    if (too_small()) {
        take_while_small(e);
        return;
    }
    switch (e.kind) {
    case console::InputEvent::key_press: {
        console::PcKey key = e.key;
        if (e.unmodified_cursor && state::linux_console && linux_ctrl_held())
            key = console::with_ctrl(key);
        queue.push_key(key, e.pasted);
        break;
    }
    case console::InputEvent::mouse: {
        if (!mouse_on) break;
        // A viewport may show the page from its second row.
        console::MousePress press;
        if (buttons.take(e, state::shown.view_top, press)) {
            press.time_ms = console::monotonic_ms();
            queue.push_press(press);
        }
        break;
    }
    case console::InputEvent::undecodable:
        ring_bell();
        break;
    }
}

void take_all(const std::vector<console::InputEvent>& events) {
    for (const console::InputEvent& e : events) take(e);
}

void run_decoder_timeout() {
    int64_t due = console::decoder_deadline(decoder);
    if (due < 0) return;
    int64_t now = console::monotonic_ms();
    if (now < due) return;
    std::vector<console::InputEvent> events;
    console::decode_timeout(decoder, now, events);
    take_all(events);
}

void read_input() {
    char buf[512];
    ssize_t n = read(input_fd, buf, sizeof buf);
    if (n > 0) {
        std::vector<console::InputEvent> events;
        console::decode_bytes(decoder, std::string(buf, static_cast<size_t>(n)), console::monotonic_ms(),
                              events);
        take_all(events);
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal went away: end as on a hangup.
        input_closed = true;
        raise(SIGHUP);
    }
}

// Waits up to timeout_ms (-1: no limit) for input or a signal, and reads
// what came.
void pump(int timeout_ms) {
    pollfd fds[2];
    nfds_t count = 0;
    if (!input_closed) fds[count++] = pollfd{input_fd, POLLIN, 0};
    int pipe_fd = signal_pipe_fd();
    if (pipe_fd >= 0) fds[count++] = pollfd{pipe_fd, POLLIN, 0};
    int ready = poll(fds, count, timeout_ms);
    if (ready <= 0) return;
    if (!input_closed && fds[0].revents != 0) {
        if (fds[0].revents & POLLIN) {
            read_input();
        } else {
            input_closed = true;
            raise(SIGHUP);
        }
    }
    // The self-pipe is drained by handle_signals.
}

bool input_waiting() { return !queue.empty(); }

// Keys (and clicks) that wait when the page disappears from a window made
// too small were meant for a page the user no longer sees.
void drop_keys() {
    queue.clear();
    buttons.drop_latched();
}

}  // namespace

void reset_input() {
    decoder = console::KeyDecoder{};
    queue.clear();
    input_closed = false;
    buttons.reset();
}

bool mouse_reporting_on() { return mouse_on; }

const char* mouse_sequence(bool on) {
    // Button press and release reports, in the SGR form (no limit at
    // column 223, release tells the button).
    return on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l";
}

bool wait_until(int64_t deadline_ms, bool want_input) {
    for (;;) {
        handle_signals();
        run_decoder_timeout();
        console::present();
        bool small = too_small();
        if (small) drop_keys();
        if (!small && want_input && input_waiting()) return true;
        int64_t now = console::monotonic_ms();
        if (!small && deadline_ms >= 0 && now >= deadline_ms) return want_input && input_waiting();
        int64_t timeout = -1;
        if (!small && deadline_ms >= 0) timeout = deadline_ms - now;
        int64_t due = console::decoder_deadline(decoder);
        if (due >= 0) {
            // At least 1 ms, so that a decoder that keeps an old deadline
            // cannot make this loop spin.
            int64_t until_due = std::max<int64_t>(1, due - now);
            timeout = timeout < 0 ? until_due : std::min(timeout, until_due);
        }
        if (timeout > 1000000) timeout = 1000000;
        pump(static_cast<int>(timeout));
    }
}

PrinterWake wait_for_printer(int fd, short events, int timeout_ms) {
    int64_t deadline = timeout_ms < 0 ? -1 : console::monotonic_ms() + timeout_ms;
    for (;;) {
        handle_signals();
        run_decoder_timeout();
        // Keys typed while the page cannot be seen are not acted on blind.
        if (too_small()) drop_keys();
        if (queue.key_ready()) return PrinterWake::key;
        console::present_if_due();
        int64_t now = console::monotonic_ms();
        if (deadline >= 0 && now >= deadline) return PrinterWake::timeout;
        // Wake for the deadline, the decoder's timeout and a present that
        // falls due (the help lines of a list that waits for its printer).
        int64_t timeout = deadline >= 0 ? deadline - now : -1;
        for (int64_t due : {console::decoder_deadline(decoder), console::present_due_at()}) {
            if (due < 0) continue;
            int64_t until = std::max<int64_t>(1, due - now);
            timeout = timeout < 0 ? until : std::min(timeout, until);
        }
        if (timeout > 1000000) timeout = 1000000;
        pollfd fds[3];
        nfds_t count = 0;
        if (fd >= 0) fds[count++] = pollfd{fd, events, 0};
        int input_index = -1, pipe_index = -1;
        if (!input_closed) {
            input_index = static_cast<int>(count);
            fds[count++] = pollfd{input_fd, POLLIN, 0};
        }
        int pipe_fd = signal_pipe_fd();
        if (pipe_fd >= 0) {
            pipe_index = static_cast<int>(count);
            fds[count++] = pollfd{pipe_fd, POLLIN, 0};
        }
        int ready = poll(fds, count, static_cast<int>(timeout));
        if (ready <= 0) continue;
        (void)pipe_index;  // drained by handle_signals at the top
        if (input_index >= 0 && fds[input_index].revents != 0) {
            if (fds[input_index].revents & POLLIN) {
                read_input();
            } else {
                input_closed = true;
                raise(SIGHUP);
            }
        }
        if (fd >= 0 && fds[0].revents != 0) return PrinterWake::ready;
    }
}

}  // namespace terminal

namespace console {

bool key_available() {
    using namespace terminal;
    if (!state::active) return false;
    handle_signals();
    pump(0);
    run_decoder_timeout();
    if (too_small()) drop_keys();
    present_if_due();
    return queue.key_ready();
}

PcKey read_key() {
    using namespace terminal;
    while (!queue.key_ready() || too_small()) wait_until(-1, true);
    return queue.pop_key();
}

bool next_key_pasted() { return key_available() && terminal::queue.front_kept(); }

void drop_typed_ahead() {
    using namespace terminal;
    if (!state::active) return;
    handle_signals();
    pump(0);
    run_decoder_timeout();
    queue.drop_typed_ahead();
}

bool wait_input_until(int64_t deadline_ms) { return terminal::wait_until(deadline_ms, true); }

bool set_mouse_reporting(bool on) {
    using namespace terminal;
    // The Linux console reports no mouse to programs (gpm keeps it): its
    // terminal is left alone.
    bool can = state::caps.mouse && !state::linux_console && !mouse_left_to_terminal();
    on = on && can;
    if (on != mouse_on && state::active) write_all(mouse_sequence(on));
    mouse_on = on;
    buttons.reset();
    return can;
}

MouseStatus mouse_status() {
    using namespace terminal;
    if (state::active) {
        handle_signals();
        pump(0);
    }
    return buttons.status(mouse_on);
}

}  // namespace console

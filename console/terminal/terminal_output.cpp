// Terminal output: writing, the bell and present(), which hands video
// memory to the renderer.
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "console/screen/present_pacing.h"
#include "console/terminal/terminal_internal.h"

namespace terminal {

namespace {
// Far enough in the past that the first ring is not held back by the 100 ms limit.
int64_t last_bell_ms = -1000000;
}  // namespace

// Loops until every byte is out: EINTR retries at once, EAGAIN waits up to one second for room and
// tries again, and any other failure or a zero-byte write returns with the rest unsent.
void write_all(const std::string& out) {
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = write(output_fd, out.data() + done, out.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{output_fd, POLLOUT, 0};
            poll(&p, 1, 1000);
        } else {
            return;  // the terminal is gone; a hangup signal follows
        }
    }
}

bool too_small() {
    // The height is measured against viewport_rows, not the page's full row count.
    return state::term_columns < console::screen_columns || state::term_rows < viewport_rows;
}

void ring_bell() {
    int64_t now = console::monotonic_ms();
    // Rings at 5000 and 5050 ms: the second is dropped; one at 5100 rings.
    if (now - last_bell_ms < 100) return;
    last_bell_ms = now;
    write_all(state::active ? state::caps.bel : std::string("\a"));
}

}  // namespace terminal

namespace console {

void present() {
    using namespace terminal;
    if (!state::active) return;
    // Pending signals are acted on before the frame copies the window size.
    handle_signals();
    Frame f;
    f.page = video_memory;
    f.mono = state::caps.colors < 8 || video_mode() == mode_mono;
    f.mda_underline = state::mono_attributes;
    f.cursor_column = cursor_column();
    f.cursor_row = cursor_row();
    f.cursor_visible = cursor_visible();
    f.cursor_style = cursor_style_number(cursor_start_line(), video_mode());
    f.border = border_color();
    f.term_columns = state::term_columns;
    f.term_rows = state::term_rows;
    f.spare_row = state::spare_row;
    f.requested_view_top = state::requested_view_top;
    // A requested view top counts for one present only.
    state::requested_view_top = 0;
    std::string out;
    render(state::caps, state::shown, f, out);
    if (!out.empty()) write_all(out);
    // Recorded even when nothing was sent, so the pacing behind present_if_due counts this
    // present.
    note_present(monotonic_ms());
}

int view_top() { return terminal::state::shown.view_top; }

void restore_view(int top) { terminal::state::requested_view_top = top; }

void present_if_due() {
    if (terminal::state::active && present_due(monotonic_ms())) present();
}

}  // namespace console

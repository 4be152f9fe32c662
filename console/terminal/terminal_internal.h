// Shared state and procedures of the terminal backend's files. Nothing above
// console/ includes this.
#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/terminal/printer_wait.h"
#include "console/terminal/terminal_render.h"

namespace terminal {

constexpr int input_fd = 0;   // keys come from standard input
constexpr int output_fd = 1;  // the page goes to standard output

// ---- terminal_console.cpp: lifecycle -------------------------------------------
namespace state {
extern bool active;             // between init and shutdown
extern bool alternate_screen;   // InitOptions.alternate_screen
extern bool mono_attributes;    // InitOptions.mono_attributes
extern bool have_termios;       // standard input is a terminal
extern struct termios saved_termios;
extern Caps caps;
extern Shown shown;
extern int term_columns, term_rows;
extern bool linux_console;      // TERM=linux: Ctrl state asked from the kernel
extern int spare_row;           // InitOptions.spare_row
extern int requested_view_top;  // console::restore_view's, for the next present
}  // namespace state

// Raw mode and the terminal modes of the program (alternate screen, Alt as
// Esc, mouse); and the way back. Used at start, exit and around a stop.
void enter_terminal_modes();
void leave_terminal_modes();

// Reads the window size into state::term_columns/term_rows.
void query_size();

// ---- terminal_output.cpp -------------------------------------------------------
// Loads the capabilities of $TERM (the xterm set when terminfo has no entry).
Caps load_caps();
// Writes all of out to the terminal (retries on EINTR and short writes).
void write_all(const std::string& out);
// The window is smaller than the page: waits hold their keys.
bool too_small();
// The bell, at most once per 100 ms.
void ring_bell();

// ---- terminal_signals.cpp ------------------------------------------------------
// Installs the handlers and the self-pipe; the read end is watched by the waits.
void install_signal_handlers();
void remove_signal_handlers();
int signal_pipe_fd();
// Empties the self-pipe and acts on what the handlers recorded: a resize
// repaints, an ending signal goes to console::emergency_exit, SIGTSTP stops it with the
// terminal given back, SIGCONT takes the terminal over again.
void handle_signals();
// The bytes a crash handler writes; refreshed when the window size changes.
void prepare_crash_sequence();

// ---- terminal_input.cpp --------------------------------------------------------
// Blocks until the deadline (monotonic ms; negative: none) or, with
// want_input, until a key (or, while reported, a mouse press) is waiting.
// Presents first and whenever a signal asks for it; while the window is too
// small it holds on regardless of the deadline. Returns whether input waits.
bool wait_until(int64_t deadline_ms, bool want_input);
// The printer channel's wait (printer_wait.h): until fd has `events`, a key
// can be read, or the timeout; signals are acted on and the page presented
// when due meanwhile.
PrinterWake wait_for_printer(int fd, short events, int timeout_ms);
// Drops what the decoder and the queue hold (used at init).
void reset_input();
// Mouse reporting as the program asked for it (re-sent after a stop).
bool mouse_reporting_on();
// The bytes that switch mouse reporting on or off.
const char* mouse_sequence(bool on);

}  // namespace terminal

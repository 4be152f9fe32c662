// How the printer channel waits while its target takes no bytes (or a
// command finishes its job): the terminal backend watches the keyboard and
// its signals at the same time, so Esc is read and SIGTERM ends the program
// even while a printer holds it. The channel itself knows nothing of the
// terminal; without a waiter installed it watches the target alone.
#pragma once

namespace terminal {

enum class PrinterWake { ready, key, timeout };

// Waits until fd has one of `events` (or an error), a key is waiting to be
// read, or timeout_ms passes (-1: no limit). Acts on signals meanwhile.
using PrinterWaiter = PrinterWake (*)(int fd, short events, int timeout_ms);

void set_printer_waiter(PrinterWaiter waiter);

// The program is being ended from outside in the middle of a list: a
// command target that has not yet had the list's end is ended, its whole
// process group, before its input closes, so it never takes the cut list
// for a whole one. A command that has had the end is left to finish it.
void end_unfinished_print_job();

}  // namespace terminal

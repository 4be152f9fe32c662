// Signals. The handlers only record what happened and write a byte to a
// self-pipe that every wait watches; the waits then act in the program's
// own flow. Only a crash is handled in the handler itself: it writes a reset
// string prepared beforehand, puts the terminal modes back and lets the
// signal take its default course.
//
// Every signal whose default action would end the process is caught: the
// ones sent from outside (SIGTERM, SIGHUP, SIGUSR1, timers, resource limits,
// the real-time signals ...) leave through console::emergency_exit, the crash signals
// through the crash handler. Two are ignored instead: SIGPIPE (a printer
// command that died is a write error, EPIPE, not the end of the program) and
// SIGXFSZ (a file over the size limit is a write error, EFBIG, which the
// retry dialog reports as a disk write error).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include "console/terminal/printer_wait.h"
#include "console/terminal/terminal_internal.h"

namespace terminal {

namespace {

int pipe_fds[2] = {-1, -1};

volatile sig_atomic_t exit_signal = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t stop_requested = 0;
volatile sig_atomic_t continued = 0;

// The crash reset string, double-buffered so that a crash while it is being
// rebuilt still finds a whole one.
constexpr size_t crash_capacity = 512;
char crash_text[2][crash_capacity];
volatile sig_atomic_t crash_length[2] = {0, 0};
volatile sig_atomic_t crash_current = 0;
struct termios crash_termios;
volatile sig_atomic_t crash_have_termios = 0;

// Default action "terminate" (or, for SIGXCPU, "core" on a limit the user
// set, not a fault of the program): the program ends through its own exit.
const int exit_signals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGUSR1, SIGUSR2, SIGALRM,
                            SIGPROF, SIGVTALRM, SIGXCPU, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
                            SIGSTKFLT,
#endif
};
// Faults of the program (and SIGQUIT, which asks for a core dump).
const int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS, SIGTRAP};
const int ignored_signals[] = {SIGPIPE, SIGXFSZ};
const int other_signals[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int fixed_count = sizeof exit_signals / sizeof(int) + sizeof crash_signals / sizeof(int) +
                            sizeof ignored_signals / sizeof(int) + sizeof other_signals / sizeof(int);
// The real-time signals end a process by default too; glibc keeps a few
// below SIGRTMIN for itself, which are left alone.
constexpr int max_realtime = 64;
constexpr int handled_capacity = fixed_count + max_realtime;
int handled[handled_capacity];
struct sigaction previous[handled_capacity];
int handled_count = 0;
bool installed = false;

void notify() {
    int saved = errno;
    char byte = 1;
    if (pipe_fds[1] >= 0) {
        ssize_t ignored = write(pipe_fds[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void on_exit_signal(int sig) {
    exit_signal = sig;
    notify();
}
void on_winch(int) {
    resized = 1;
    notify();
}
void on_tstp(int) {
    stop_requested = 1;
    notify();
}
void on_cont(int) {
    continued = 1;
    notify();
}

void on_crash(int sig) {
    int i = crash_current;
    ssize_t ignored = write(output_fd, crash_text[i], static_cast<size_t>(crash_length[i]));
    (void)ignored;
    if (crash_have_termios) tcsetattr(input_fd, TCSANOW, &crash_termios);
    // The handler was installed with SA_RESETHAND | SA_NODEFER: the default
    // action (core, end) follows at once.
    raise(sig);
}

void set_handler(int sig, void (*handler)(int), int flags) {
    if (handled_count >= handled_capacity) return;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    if (sigaction(sig, &sa, &previous[handled_count]) == 0) handled[handled_count++] = sig;
}

void unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void set_default(int sig) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

void install_tstp() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_tstp;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &sa, nullptr);
}

// Stop with the terminal given back; take it over again when continued.
void stop_now() {
    leave_terminal_modes();
    set_default(SIGTSTP);
    unblock(SIGTSTP);
    raise(SIGTSTP);
    // ... stopped here until SIGCONT ...
    install_tstp();
    continued = 1;
}

}  // namespace

void prepare_crash_sequence() {
    std::string text = crash_sequence(state::caps, state::alternate_screen, state::term_rows);
    if (text.size() > crash_capacity) text.resize(crash_capacity);
    int next = 1 - crash_current;
    std::memcpy(crash_text[next], text.data(), text.size());
    crash_length[next] = static_cast<sig_atomic_t>(text.size());
    crash_current = next;
    if (state::have_termios) crash_termios = state::saved_termios;
    crash_have_termios = state::have_termios ? 1 : 0;
}

void install_signal_handlers() {
    if (installed) return;
    if (pipe(pipe_fds) == 0) {
        for (int fd : pipe_fds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    } else {
        pipe_fds[0] = pipe_fds[1] = -1;
    }
    exit_signal = resized = stop_requested = continued = 0;
    handled_count = 0;
    for (int sig : exit_signals) set_handler(sig, on_exit_signal, SA_RESTART);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) set_handler(sig, on_exit_signal, SA_RESTART);
    for (int sig : crash_signals) set_handler(sig, on_crash, SA_RESETHAND | SA_NODEFER);
    for (int sig : ignored_signals) set_handler(sig, SIG_IGN, 0);
    set_handler(SIGWINCH, on_winch, SA_RESTART);
    set_handler(SIGTSTP, on_tstp, SA_RESTART);
    set_handler(SIGCONT, on_cont, SA_RESTART);
    installed = true;
}

void remove_signal_handlers() {
    if (!installed) return;
    for (int i = 0; i < handled_count; ++i) sigaction(handled[i], &previous[i], nullptr);
    for (int& fd : pipe_fds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    installed = false;
}

int signal_pipe_fd() { return pipe_fds[0]; }


void handle_signals() {
    if (pipe_fds[0] >= 0) {
        char buf[64];
        while (read(pipe_fds[0], buf, sizeof buf) > 0) {
        }
    }
    if (exit_signal != 0) console::emergency_exit(exit_signal, 128 + exit_signal);
    if (!state::active) return;
    if (resized) {
        resized = 0;
        query_size();
        prepare_crash_sequence();
    }
    if (stop_requested) {
        stop_requested = 0;
        stop_now();
    }
    if (continued) {
        continued = 0;
        // Whoever had the terminal meanwhile may have changed anything.
        enter_terminal_modes();
        query_size();
        prepare_crash_sequence();
    }
}

}  // namespace terminal

namespace console {

void emergency_exit(int sig, int status) {
    // Nothing from outside may cut the program's last work short; the
    // signals of a fault still end it.
    sigset_t held;
    sigfillset(&held);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&held, fault);
    sigprocmask(SIG_BLOCK, &held, nullptr);
    // Before anything else: the process's end would close a print
    // command's input, which it would take for the list's end.
    terminal::end_unfinished_print_job();
    shutdown();
    run_emergency_hook(sig);
    if (sig > 0) {
        // End as the signal would have ended the program, so the parent
        // sees the real cause.
        terminal::set_default(sig);
        terminal::unblock(sig);
        raise(sig);
    }
    _exit(status);
}

}  // namespace console

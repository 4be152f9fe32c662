// The printer channel of the terminal build.
//
// KORVALIS_PRINTER names a device or file to append to, or, after a leading
// '|', a shell command that gets the bytes on its standard input; without it
// the bytes are appended to LPT1.PRN in the current directory. The target is
// opened at the first byte written, as a missing printer showed up on the PC
// at the first byte. A file or device stays open until printer_close; a
// command is run once per job (a list): printer_end_job closes its input, so
// it sees end of file, and waits for it, so its failure is reported with the
// list that caused it.
//
// Errors come back as the printer's DOS numbers: 152 not ready (the target
// cannot be opened, the command ended before it took a byte, the device has
// gone), 159 out of paper (ENOSPC from a character device: the Linux parallel
// and USB printer drivers report paper out so), 101 disk full when the target
// is a file, 160 write fault for anything else, a command that died or ended
// with a failure included. After a failed write the target is closed, so
// that a retry opens it again and sends the same bytes; a command run again
// is first given the job's bytes from its start, so that it sees the whole
// list.
//
// The target is written without blocking: while it takes no bytes the
// channel waits through the installed waiter (printer_wait.h), which watches
// the keyboard and the signals too.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console/files/dos_errors.h"
#include "console/files/printer.h"
#include "console/terminal/printer_wait.h"

namespace terminal {
namespace {
PrinterWake wait_alone(int fd, short events, int timeout_ms) {
    pollfd p{fd, events, 0};
    int r;
    do r = poll(&p, 1, timeout_ms);
    while (r < 0 && errno == EINTR);
    return r > 0 ? PrinterWake::ready : PrinterWake::timeout;
}
PrinterWaiter waiter = wait_alone;
}  // namespace

void set_printer_waiter(PrinterWaiter w) { waiter = w != nullptr ? w : wait_alone; }

}  // namespace terminal

namespace console {
namespace {

enum class Kind { closed, file, device, command };

struct Channel {
    Kind kind = Kind::closed;
    int fd = -1;
    pid_t pid = -1;
};

Channel channel;
// Commands that were left running after a failure; reaped when they end.
std::vector<pid_t> stray_children;

// The bytes of the current job for a command target, and how many of them
// the running command has been given: a command run again after a failure
// is given the job from its start.
std::string job;
size_t job_given = 0;
// The job's command has had its end of file and is being waited for.
bool job_closing = false;

// The outcome of sending bytes: all sent, a key came first, or errno.
constexpr int key_came = -1;

// How long a new command may take to fail (not found, a bad redirection)
// before it counts as started.
constexpr int command_start_ms = 100;
// How long a command given up may take to end before it is left to be
// reaped later.
constexpr int abandon_wait_ms = 500;

void reap_strays() {
    std::vector<pid_t> still;
    for (pid_t pid : stray_children) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) still.push_back(pid);
    }
    stray_children.swap(still);
}

// Waits up to `ms` for the command to end; returns its wait status, or -1
// while it runs. Without pidfd support the command is taken as started.
int wait_for_early_exit(pid_t pid, int ms) {
#ifdef SYS_pidfd_open
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int r;
        do r = poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        close(pidfd);
        if (r <= 0) return -1;
    }
#endif
    int status = 0;
    pid_t r;
    do r = waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    return r == pid ? status : -1;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
}

// Whether the process has ended (not reaped: its pid, and so its process
// group's id, stays taken) within `ms`.
bool ended_within(pid_t pid, int ms) {
    int pidfd = open_pidfd(pid);
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int r;
        do r = poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        close(pidfd);
        return r > 0;
    }
    for (int waited = 0;; waited += 10) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
        if (info.si_pid == pid) return true;
        if (waited >= ms) return false;
        usleep(10000);
    }
}

// Ends the job's command before it can read end of file: SIGTERM to its
// process group (with SIGCONT, so that a stopped member takes it at once),
// a short wait for the shell, then SIGKILL to whatever of the group is
// left; only then is its input closed. A spooler (lp) that never sees the
// end of its input submits nothing, so a cut list is never printed whole.
void end_command_before_its_end() {
    const pid_t pid = channel.pid;
    kill(-pid, SIGTERM);
    kill(-pid, SIGCONT);
    ended_within(pid, abandon_wait_ms);
    kill(-pid, SIGKILL);
    if (channel.fd >= 0) close(channel.fd);
    if (wait_for_early_exit(pid, abandon_wait_ms) == -1) stray_children.push_back(pid);
    channel = Channel{};
}

int start_command(const std::string& command) {
    if (command.find_first_not_of(" \t") == std::string::npos) return printer_not_ready;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return printer_not_ready;
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return printer_not_ready;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec. The command gets
        // the pipe as its input and no terminal: what it prints (lp's request
        // id) would land in the middle of the screen, so its output goes to
        // /dev/null, and its own session keeps it away from our terminal.
        setsid();
        if (fds[0] == 0)
            fcntl(0, F_SETFD, 0);
        else
            dup2(fds[0], 0);
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
#ifdef SYS_close_range
        syscall(SYS_close_range, 3u, ~0u, 0u);
#endif
        execv("/bin/sh", const_cast<char* const*>(argv));
        _exit(127);
    }
    close(fds[0]);

    int status = wait_for_early_exit(pid, command_start_ms);
    if (status != -1) {  // it ended before it took a byte
        close(fds[1]);
        return printer_not_ready;
    }
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    channel = Channel{Kind::command, fds[1], pid};
    job_given = 0;
    return 0;
}

int open_target() {
    reap_strays();
    const char* env = getenv("KORVALIS_PRINTER");
    std::string target = env != nullptr && *env != '\0' ? env : "LPT1.PRN";
    if (target[0] == '|') return start_command(target.substr(1));

    // O_NONBLOCK only for the open: a FIFO without a reader is "not ready"
    // (ENXIO) instead of a hang.
    int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return printer_not_ready;
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return printer_not_ready;
    }
    // Kept non-blocking: a FIFO or device that takes no bytes is waited for
    // with the keyboard watched (regular files never block).
    channel = Channel{S_ISCHR(st.st_mode) ? Kind::device : Kind::file, fd, -1};
    return 0;
}

// Closes the target. A command gets end of file; with `wait` we wait for it
// to finish its job, otherwise it is reaped later.
void close_target(bool wait) {
    if (channel.fd >= 0) close(channel.fd);
    if (channel.pid > 0) {
        int status = 0;
        pid_t r;
        do r = waitpid(channel.pid, &status, wait ? 0 : WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r == 0) stray_children.push_back(channel.pid);
    }
    channel = Channel{};
}

int error_number(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return channel.kind == Kind::file ? dos::write_fault : printer_out_of_paper;
    case ENXIO:
    case ENODEV:
    case EAGAIN:
        return printer_not_ready;
    default:
        return printer_write_fault;
    }
}

// Writes bytes with SIGPIPE held back, so that a command that died gives
// EPIPE here instead of ending the program (the terminal backend ignores
// SIGPIPE anyway; this keeps the channel safe on its own). While the target
// takes nothing, waits through the waiter. Returns 0 with every byte sent,
// key_came, or errno; `done` counts the bytes that went out.
int send_bytes(const uint8_t* data, size_t size, size_t& done) {
    sigset_t pipe_set, old_mask, pending;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_mask);
    sigpending(&pending);
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;

    int err = 0;
    done = 0;
    // A device whose poll says "ready" and whose write still answers EAGAIN
    // (the parallel port driver) is asked again after a short pause.
    bool ready_said = false;
    while (done < size) {
        ssize_t n = write(channel.fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            ready_said = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            terminal::PrinterWake wake =
                terminal::waiter(channel.fd, POLLOUT, ready_said ? 50 : -1);
            if (wake == terminal::PrinterWake::key) {
                err = key_came;
                break;
            }
            ready_said = wake == terminal::PrinterWake::ready;
            continue;
        }
        err = n < 0 ? errno : EIO;
        break;
    }

    if (err == EPIPE && !was_pending) {
        // Take our own SIGPIPE off the queue before the mask comes back.
        timespec zero{0, 0};
        while (sigtimedwait(&pipe_set, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    return err;
}

// Gives a command run again the job's bytes it has not had yet.
int catch_up() {
    while (job_given < job.size()) {
        size_t done = 0;
        int err = send_bytes(reinterpret_cast<const uint8_t*>(job.data()) + job_given,
                             job.size() - job_given, done);
        job_given += done;
        if (err != 0) return err;
    }
    return 0;
}

// A failure of the target: the number to report; the target is closed so
// that a retry opens it again.
int fail(int err) {
    int number = error_number(err);
    close_target(false);
    return number;
}

// Whether the command has ended (reaped then).
bool command_ended() {
    int status = 0;
    if (waitpid(channel.pid, &status, WNOHANG) != channel.pid) return false;
    channel.pid = -1;
    return true;
}

// Opens the target when it is closed; a command run again is given the job
// so far. Returns 0, key_came (as an error number: printer_key_waiting) or a
// DOS error number.
int ready_target() {
    if (channel.kind == Kind::closed) {
        if (int err = open_target()) return err;
    }
    if (channel.kind != Kind::command) return 0;
    // A command that has ended takes nothing more; say so before the bytes
    // vanish into a pipe buffer nobody reads.
    if (command_ended()) {
        close_target(false);
        return console::printer_write_fault;
    }
    int err = catch_up();
    if (err == key_came) return console::printer_key_waiting;
    if (err != 0) return fail(err);
    return 0;
}

// Waits for the job's command, which has had its end of file, to end.
// Returns 0 when it ended well, printer_key_waiting, or 160.
int wait_for_command() {
    int pidfd = open_pidfd(channel.pid);
    int status = 0;
    pid_t r = 0;
    for (;;) {
        do r = waitpid(channel.pid, &status, WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r != 0) break;
        // Without a pidfd the waiter wakes every 50 ms to ask again.
        terminal::PrinterWake wake = pidfd >= 0 ? terminal::waiter(pidfd, POLLIN, -1)
                                                : terminal::waiter(-1, 0, 50);
        if (wake == terminal::PrinterWake::key) {
            if (pidfd >= 0) close(pidfd);
            return console::printer_key_waiting;
        }
    }
    if (pidfd >= 0) close(pidfd);
    channel = Channel{};
    job_closing = false;
    bool good = r == -1 /* reaped elsewhere: nothing to report */ ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (good) {
        job.clear();
        job_given = 0;
        return 0;
    }
    job_given = 0;  // a retry runs it again with the whole job
    return console::printer_write_fault;
}

}  // namespace

int printer_write(const uint8_t* data, size_t size, size_t* sent) {
    if (sent != nullptr) *sent = 0;
    if (size == 0) return 0;
    if (job_closing) return printer_write_fault;  // the job has ended
    if (int err = ready_target()) return err;
    size_t done = 0;
    int err = send_bytes(data, size, done);
    if (channel.kind == Kind::command && (err == 0 || err == key_came)) {
        job.append(reinterpret_cast<const char*>(data), done);
        job_given = job.size();
    }
    if (err == 0) return 0;
    if (err == key_came) {
        if (sent != nullptr) *sent = done;
        return printer_key_waiting;
    }
    return fail(err);
}

int printer_end_job() {
    if (!job_closing) {
        if (channel.kind == Kind::closed && job.empty()) return 0;
        if (channel.kind == Kind::file || channel.kind == Kind::device) return 0;
        if (int err = ready_target()) return err;
        close(channel.fd);
        channel.fd = -1;
        job_closing = true;
    }
    return wait_for_command();
}

void printer_abandon_job() {
    if (channel.kind == Kind::command && channel.pid > 0) {
        // Its own session: the shell and what it started end together, and
        // the list given up is not printed cut. It is reaped as soon as it
        // has gone, so no zombie stays behind; one that takes longer is
        // reaped later.
        end_command_before_its_end();
    }
    job_closing = false;
    job.clear();
    job_given = 0;
    reap_strays();
}

void printer_close() {
    if (job_closing || channel.kind == Kind::command) {
        // Waits without the keyboard: the program is ending or a tool
        // closes the channel.
        terminal::PrinterWaiter saved = terminal::waiter;
        terminal::set_printer_waiter(nullptr);
        while (printer_end_job() == printer_key_waiting) {
        }
        terminal::set_printer_waiter(saved);
    }
    if (channel.kind != Kind::closed) close_target(true);
    job.clear();
    job_given = 0;
    job_closing = false;
    reap_strays();
}

}  // namespace console

namespace terminal {

void end_unfinished_print_job() {
    using namespace console;
    // A command that has had its job's end has the whole list: it may finish.
    if (channel.kind == Kind::command && channel.pid > 0 && !job_closing) end_command_before_its_end();
}

}  // namespace terminal

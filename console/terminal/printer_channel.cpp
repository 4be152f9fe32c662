// The printer channel of the terminal build.
//
// KORVALIS_PRINTER names a device or file to append to, or, after a leading
// '|', a shell command that gets the bytes on its standard input; without it
// the bytes are appended to LPT1.PRN in the current directory. The target is
// opened at the first byte written, as a missing printer showed up on the PC
// at the first byte, and stays open until printer_close.
//
// Errors come back as the printer's DOS numbers: 152 not ready (the target
// cannot be opened, the command ended before it took a byte, the device has
// gone), 159 out of paper (ENOSPC from a character device: the Linux parallel
// and USB printer drivers report paper out so), 101 disk full when the target
// is a file, 160 write fault for anything else, a command that died included.
// After a failed write the target is closed, so that a retry opens it again
// (starts the command again) and sends the same bytes.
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

#include "console/dos_errors.h"
#include "console/printer.h"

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

// How long a new command may take to fail (not found, a bad redirection)
// before it counts as started.
constexpr int command_start_ms = 100;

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
    channel = Channel{Kind::command, fds[1], pid};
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
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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

// Writes every byte with SIGPIPE held back, so that a command that died
// gives EPIPE here instead of ending the program. Returns 0 or errno.
int write_all(const uint8_t* data, size_t size) {
    sigset_t pipe_set, old_mask, pending;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old_mask);
    sigpending(&pending);
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;

    int err = 0;
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(channel.fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) {
            err = EIO;
            break;
        }
        done += static_cast<size_t>(n);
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

}  // namespace

int printer_write(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (channel.kind == Kind::closed) {
        if (int err = open_target()) return err;
    }
    if (channel.kind == Kind::command) {
        // A command that has ended takes nothing more; say so before the
        // bytes vanish into a pipe buffer nobody reads.
        int status = 0;
        if (waitpid(channel.pid, &status, WNOHANG) == channel.pid) {
            channel.pid = -1;
            close_target(false);
            return printer_write_fault;
        }
    }
    int err = write_all(data, size);
    if (err == 0) return 0;
    int number = error_number(err);
    close_target(false);
    return number;
}

void printer_close() {
    if (channel.kind != Kind::closed) close_target(true);
    reap_strays();
}

}  // namespace console

// Files of korvalis-print, through POSIX: names on the command line are the
// system's own (UTF-8) and output files are ours to create, not database
// files, so the DOS-style layer of console/ is not the one to use here.
#include "korvalis_print/output_file.h"

#include "console/files/file_locks.h"
#include "console/files/output_target.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace korvalis_print {
namespace {

constexpr int most_numbers = 9999;
constexpr size_t write_chunk = 1 << 16;

std::string system_error(int error) { return std::strerror(error); }
std::string system_error() { return system_error(errno); }

int write_all(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The temporary file of the output in progress, where a signal handler can
// reach it without allocating.
volatile sig_atomic_t temporary_noted = 0;
char temporary_for_signals[PATH_MAX];

void note_temporary(const std::string& path) {
    if (path.size() >= sizeof temporary_for_signals) return;
    std::memcpy(temporary_for_signals, path.c_str(), path.size() + 1);
    temporary_noted = 1;
}

// The signals that end a process, with the temporary file's removal held
// back while it is noted or forgotten.
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

sigset_t ending_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ending_signals) sigaddset(&set, sig);
    return set;
}

void remove_and_end(int sig) {
    if (temporary_noted) ::unlink(temporary_for_signals);
    // Ends the process as the signal would have: the caller sees the cause.
    signal(sig, SIG_DFL);
    raise(sig);
}

// Renames without replacing: false with EEXIST when the name is taken.
bool rename_new(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the kernel's no-replace rename: a hard link
    // fails on a taken name just the same.
    if (::link(from, to) != 0) return false;
    ::unlink(from);
    return true;
}

// The lock on the temporary file: given up once it has its name or is gone.
void release_hold(OutputFile& out) {
    if (out.hold_fd >= 0) ::close(out.hold_fd);
    out.hold_fd = -1;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string numbered_name(const std::string& path, int number) {
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= base) dot = path.size();  // none, or a leading dot
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

std::string open_input(InputFile& in, const std::string& path) {
    in.standard = path == "-";
    in.fd = in.standard ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return in.fd < 0 ? system_error() : "";
}

std::string read_input(InputFile& in, std::string_view& piece) {
    for (;;) {
        const ssize_t n = ::read(in.fd, in.buffer, sizeof in.buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return system_error();
        piece = std::string_view(in.buffer, static_cast<size_t>(n));
        return "";
    }
}

void close_input(InputFile& in) {
    if (!in.standard && in.fd >= 0) ::close(in.fd);
    in.fd = -1;
}

std::string read_input(const std::string& path, std::string& bytes) {
    InputFile in;
    std::string error = open_input(in, path);
    std::string_view piece;
    while (error.empty()) {
        error = read_input(in, piece);
        if (piece.empty()) break;
        bytes.append(piece);
    }
    close_input(in);
    return error;
}

std::string open_output(OutputFile& out, const std::string& path) {
    out = OutputFile{};
    out.path = path;
    if (path == "-") {
        out.fd = STDOUT_FILENO;
        out.direct = true;
        return "";
    }
    // The same rule as every output of korvalis-data: never over a
    // database's file or a file a running korvalis holds, and a link
    // followed only where the kernel's sticky-folder rule would follow it.
    std::string resolved;
    const std::string refused = console::check_output_target(path, resolved);
    if (!refused.empty()) return refused;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (path.back() == '/' || (exists && S_ISDIR(st.st_mode)))
        return system_error(EISDIR);  // a directory: no numbered file beside it
    if (exists && !S_ISREG(st.st_mode)) {
        out.fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        out.direct = true;
        return out.fd < 0 ? system_error() : "";
    }
    // A hidden name in the output's own folder, so that the rename at the
    // end stays within one file system; of the form korvalis's saves use,
    // and held locked while it is written, so that the ones a killed run
    // left (nothing runs on SIGKILL) are told apart and removed here.
    const size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.size() > 200) base.resize(200);  // room for the suffix in NAME_MAX
    console::remove_stale_temporaries_of(path);
    std::string temp = folder_of(path) + "/." + base + ".tmpXXXXXX";
    const sigset_t ending = ending_set();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &ending, &old);
    out.fd = ::mkostemp(&temp[0], O_CLOEXEC);
    const int error = errno;
    if (out.fd >= 0) {
        out.temporary = temp;
        out.hold_fd = console::hold_temporary(temp);
        note_temporary(temp);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (out.fd < 0) return system_error(error);
    // mkstemp makes the file private; the list gets the mode any new file
    // of the user gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(out.fd, 0666 & ~mask);
    return "";
}

bool output_is_terminal(const OutputFile& out) { return out.fd >= 0 && ::isatty(out.fd); }

bool append_output(OutputFile& out, std::string_view bytes) {
    if (out.error) return false;
    // Called from inside cairo too, where no exception may pass: memory
    // running out is a failed write like any other.
    try {
        out.pending.append(bytes);
    } catch (const std::bad_alloc&) {
        out.error = ENOMEM;
        return false;
    }
    if (out.pending.size() >= write_chunk) {
        out.error = write_all(out.fd, out.pending.data(), out.pending.size());
        out.pending.clear();
    }
    return out.error == 0;
}

std::string finish_output(OutputFile& out, bool replace, std::string& written) {
    written = out.path;
    if (!out.error && !out.pending.empty()) out.error = write_all(out.fd, out.pending.data(), out.pending.size());
    out.pending.clear();
    if (out.direct) {
        const int fd = out.fd;
        out.fd = -1;
        if (out.error) return system_error(out.error);
        if (fd != STDOUT_FILENO && ::close(fd) != 0 && errno != EINTR) return system_error();
        return "";
    }
    int error = out.error;
    if (!error && ::fsync(out.fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    if (::close(out.fd) != 0 && !error && errno != EINTR) error = errno;
    out.fd = -1;
    if (error) {
        abandon_output(out);
        return system_error(error);
    }

    const sigset_t ending = ending_set();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &ending, &old);
    bool done = false;
    if (replace) {
        done = ::rename(out.temporary.c_str(), out.path.c_str()) == 0;
        error = errno;
    } else {
        for (int number = 1; number <= most_numbers && !done; ++number) {
            written = number == 1 ? out.path : numbered_name(out.path, number);
            done = rename_new(out.temporary.c_str(), written.c_str());
            error = errno;
            if (!done && error != EEXIST) break;
        }
    }
    if (done) {
        temporary_noted = 0;
        out.temporary.clear();
        release_hold(out);
        // The new name is on disk too once its folder is.
        const int folder = ::open(folder_of(written).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (done) return "";
    if (!replace) written = out.path;
    abandon_output(out);
    return error == EEXIST ? std::string("no free name left beside it") : system_error(error);
}

void abandon_output(OutputFile& out) {
    if (out.fd >= 0 && out.fd != STDOUT_FILENO) ::close(out.fd);
    out.fd = -1;
    if (out.temporary.empty()) return;
    const sigset_t ending = ending_set();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &ending, &old);
    ::unlink(out.temporary.c_str());
    temporary_noted = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    out.temporary.clear();
    release_hold(out);  // only once the name is gone
}

std::string write_output(const std::string& path, const std::string& bytes, std::string& written,
                         bool replace) {
    OutputFile out;
    written = path;
    std::string error = open_output(out, path);
    if (!error.empty()) return error;
    append_output(out, bytes);
    return finish_output(out, replace, written);
}

void remove_temporary_on_signals() {
    signal(SIGXFSZ, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    action.sa_mask = ending_set();
    for (int sig : ending_signals) {
        struct sigaction old {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace korvalis_print

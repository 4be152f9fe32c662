// Files of korvalis-print, through POSIX: names on the command line are the
// system's own (UTF-8) and output files are ours to create, not database
// files, so the DOS-style layer of console/ is not the one to use here.
#include "korvalis_print/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvalis_print {
namespace {

constexpr int most_numbers = 9999;

std::string system_error() { return std::strerror(errno); }

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string numbered_name(const std::string& path, int number) {
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= base) dot = path.size();  // none, or a leading dot
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

std::string read_input(const std::string& path, std::string& bytes) {
    const bool standard = path == "-";
    const int fd = standard ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return system_error();
    std::string error;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = system_error();
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (!standard) ::close(fd);
    return error;
}

std::string write_output(const std::string& path, const std::string& bytes, std::string& written) {
    if (path == "-") {
        written = path;
        return write_all(STDOUT_FILENO, bytes) ? "" : system_error();
    }
    struct stat st {};
    if (path.back() == '/' || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return std::strerror(EISDIR);  // a directory: no numbered file beside it
    int fd = -1;
    for (int number = 1; number <= most_numbers && fd < 0; ++number) {
        written = number == 1 ? path : numbered_name(path, number);
        fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return system_error();
    }
    if (fd < 0) return "no free name left beside it";
    bool ok = write_all(fd, bytes);
    std::string error = ok ? "" : system_error();
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        ok = false;
        error = system_error();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = system_error();
    }
    if (!ok) ::unlink(written.c_str());
    return error;
}

}  // namespace korvalis_print

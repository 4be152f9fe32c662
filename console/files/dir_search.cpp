// Directories: the current directory and the DOS-like directory search.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "console/files/files.h"
#include "console/screen/present_pacing.h"
#include "console/files/files_internal.h"
#include "console/text/glyphs.h"

namespace console {

using namespace files_detail;

std::string current_directory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // A directory removed under our feet has no name any more; "." still
        // works as the start of relative names until it is changed.
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return utf8_to_cp437(buffer.data());
}

int change_directory(const std::string& path) {
    if (path.empty()) return dos::path_not_found;
    std::string disk = disk_path(resolve_case(path));
    // "dir/." names the directory itself as the entry to check.
    if (outside_confinement(disk + "/.")) return dos::path_not_found;
    if (chdir(disk.c_str()) == 0) return 0;
    // DOS named every missing part of a directory path "path not found".
    if (errno == ENOENT) return dos::path_not_found;
    return dos_error_from_errno(errno, FileOp::other);
}

namespace {

// "." first, then "..", then by name without regard to case (ties by byte
// order), so that every run lists a directory in the same order.
bool entry_before(const DirEntry& a, const DirEntry& b) {
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    int ra = rank(a.name), rb = rank(b.name);
    if (ra != rb) return ra < rb;
    auto folded_less = [](const std::string& x, const std::string& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
            return fold_cp437(static_cast<uint8_t>(c)) < fold_cp437(static_cast<uint8_t>(d));
        });
    };
    if (folded_less(a.name, b.name)) return true;
    if (folded_less(b.name, a.name)) return false;
    return a.name < b.name;
}

// The attribute byte of one entry, or -1 for what a DOS directory could not
// hold (sockets, FIFOs, devices, dangling links): those are left out.
int attributes_of(int dir_fd, const std::string& name) {
    struct stat st {};
    if (fstatat(dir_fd, name.c_str(), &st, 0) != 0) return -1;
    int attributes;
    if (S_ISDIR(st.st_mode)) {
        // No read-only bit on directories: the file picker takes an entry for
        // a directory only when its byte is exactly 10h.
        attributes = attr::directory;
    } else if (S_ISREG(st.st_mode)) {
        attributes = attr::archive;
        if (faccessat(dir_fd, name.c_str(), W_OK, AT_EACCESS) != 0) attributes |= attr::read_only;
    } else {
        return -1;
    }
    if (name[0] == '.' && name != "." && name != "..") attributes |= attr::hidden;
    return attributes;
}

}  // namespace

int find_first(const std::string& dir_mask, uint8_t attributes, DirSearch& search, DirEntry& entry) {
    work_progress();
    search.entries.clear();
    search.next = 0;

    std::string dir, mask;
    size_t sep = dir_mask.find_last_of("/\\");
    if (sep == std::string::npos) {
        mask = dir_mask;
    } else {
        dir = sep == 0 ? dir_mask.substr(0, 1) : dir_mask.substr(0, sep);
        mask = dir_mask.substr(sep + 1);
    }
    if (mask.empty()) mask = "*.*";
    std::string disk_dir = dir.empty() ? "." : disk_path(resolve_case(dir));

    DIR* d = opendir(disk_dir.c_str());
    if (d == nullptr) {
        if (errno == ENOENT || errno == ENOTDIR) return dos::path_not_found;
        return dos_error_from_errno(errno, FileOp::other);
    }
    int dfd = dirfd(d);
    // The root has neither "." nor "..", as on a DOS disk.
    struct stat self {}, parent {};
    bool root = fstatat(dfd, ".", &self, 0) == 0 && fstatat(dfd, "..", &parent, 0) == 0 &&
                self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;

    int read_error = 0;
    while (true) {
        work_progress();  // a slow disk: the screen shows what is being read
        errno = 0;
        dirent* e = readdir(d);
        if (e == nullptr) {
            read_error = errno;
            break;
        }
        std::string name = e->d_name;
        bool dots = name == "." || name == "..";
        if (dots && root) continue;
        int a = dots ? attr::directory : attributes_of(dfd, name);
        if (a < 0) continue;
        if ((a & attr::directory) && !(attributes & attr::directory)) continue;
        if ((a & attr::hidden) && !(attributes & attr::hidden)) continue;
        std::string cp_name = utf8_to_cp437(name);
        if (!mask_matches(mask, cp_name)) continue;
        search.entries.push_back(DirEntry{cp_name, static_cast<uint8_t>(a)});
    }
    closedir(d);
    if (read_error != 0) {
        search.entries.clear();
        return dos_error_from_errno(read_error, FileOp::read);
    }
    std::sort(search.entries.begin(), search.entries.end(), entry_before);
    return find_next(search, entry);
}

int find_next(DirSearch& search, DirEntry& entry) {
    if (search.next >= search.entries.size()) return no_more_files;
    entry = search.entries[search.next++];
    return 0;
}

}  // namespace console

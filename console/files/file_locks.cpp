// Advisory locks on whole files (flock), file identities, and the removal
// of temporary files that a killed save left behind.
#include "console/files/file_locks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>
#include <cstring>

#include "console/files/files.h"
#include "console/files/files_internal.h"
#include "console/files/files_testing.h"

namespace console {

namespace files_testing {
namespace {
bool locks_refused = false;
int lock_pause_ms = 0;
}
void refuse_locks(bool on) { locks_refused = on; }
void pause_before_lock(int milliseconds) { lock_pause_ms = milliseconds; }
}  // namespace files_testing

namespace {

enum class TryLock { taken, busy, unsupported };

TryLock try_lock(int fd) {
    if (files_testing::locks_refused) return TryLock::unsupported;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return TryLock::busy;
        // ENOLCK, EOPNOTSUPP, EINVAL: a file system that keeps no locks.
        return TryLock::unsupported;
    }
    return TryLock::taken;
}

int open_for_lock(const std::string& disk) {
    // O_NONBLOCK: a FIFO under a database's name must not hang the program.
    int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool same_inode(int fd, const std::string& disk) {
    struct stat a {}, b {};
    return fstat(fd, &a) == 0 && stat(disk.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

LockOutcome take_lock(FileLock& lock, const std::string& path) {
    release_lock(lock);
    const std::string disk = disk_path(resolve_case(path));
    // Between the open and the lock another process may replace the file
    // (a save renames its new file over the name and lets its lock go):
    // the lock would then guard a file nobody reads any more. The lock
    // counts only on the file the name still gives after it is taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open_for_lock(disk);
        if (fd < 0) return LockOutcome::no_file;
        if (attempt == 0 && files_testing::lock_pause_ms > 0) ::usleep(static_cast<useconds_t>(files_testing::lock_pause_ms) * 1000);
        switch (try_lock(fd)) {
        case TryLock::taken:
            if (!same_inode(fd, disk)) break;  // replaced meanwhile: lock the new one
            lock.fd = fd;
            return LockOutcome::held;
        case TryLock::busy:
            ::close(fd);
            return LockOutcome::busy;
        case TryLock::unsupported:
            ::close(fd);
            return LockOutcome::unsupported;
        }
        ::close(fd);
    }
    // Replaced a hundred times over while trying: someone keeps saving it.
    return LockOutcome::busy;
}

void release_lock(FileLock& lock) {
    if (lock.fd >= 0) ::close(lock.fd);
    lock.fd = -1;
}

bool lock_is_on(const FileLock& lock, const std::string& path) {
    return lock.fd >= 0 && same_inode(lock.fd, disk_path(resolve_case(path)));
}

bool locked_by_another(const std::string& path, const FileLock& mine) {
    const std::string disk = disk_path(resolve_case(path));
    if (mine.fd >= 0 && same_inode(mine.fd, disk)) return false;
    const int fd = open_for_lock(disk);
    if (fd < 0) return false;
    const bool busy = try_lock(fd) == TryLock::busy;
    ::close(fd);  // a lock taken only to look is given back at once
    return busy;
}

FileIdentity identify_file(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    if (stat(disk_path(resolve_case(path)).c_str(), &st) != 0) return id;
    id.exists = true;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

void remove_stale_temporaries_of(const std::string& disk) {
    std::string base = files_detail::base_of(disk);
    if (base.size() > 200) base.resize(200);  // as the saves shorten it
    files_detail::remove_stale_temporaries(files_detail::parent_of(disk), base);
}

int hold_temporary(const std::string& disk) { return files_detail::hold_lock_on(disk); }

namespace files_detail {

bool locked_elsewhere(const std::string& disk) {
    const int fd = open_for_lock(disk);
    if (fd < 0) return false;
    const bool busy = try_lock(fd) == TryLock::busy;
    ::close(fd);
    return busy;
}

int lock_for_journal(const std::string& disk, bool& busy) {
    busy = false;
    const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (try_lock(fd) == TryLock::busy) {
        ::close(fd);
        busy = true;
        return -1;
    }
    return fd;  // locked, or on a file system without locks
}

int hold_lock_on(const std::string& disk) {
    const int fd = open_for_lock(disk);
    if (fd < 0) return -1;
    if (try_lock(fd) == TryLock::taken) return fd;
    ::close(fd);
    return -1;
}

// A temporary file of a save of `base`: "." base ".tmp" and the six letters
// or digits mkstemp puts in the place of XXXXXX.
bool temporary_of(const std::string& name, const std::string& base) {
    const std::string prefix = "." + base + ".tmp";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void remove_stale_temporaries(const std::string& dir, const std::string& base) {
    // The files of a cut-off pair save that its journal names are what the
    // next load finishes the save with, or puts the old pair back from.
    std::vector<std::string> journal_files;
    if (!journal_files_in(dir, journal_files)) return;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return;
    const std::string prefix = dir == "/" ? "/" : dir + "/";
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (!temporary_of(name, base)) continue;
        if (std::find(journal_files.begin(), journal_files.end(), name) != journal_files.end()) continue;
        const std::string disk = prefix + name;
        const int fd = open_for_lock(disk);
        if (fd < 0) continue;
        // A save in progress holds its temporary file locked. Where the file
        // system keeps no locks nobody can tell, and the file stays.
        if (try_lock(fd) == TryLock::taken && same_inode(fd, disk)) ::unlink(disk.c_str());
        ::close(fd);
    }
    closedir(d);
}

}  // namespace files_detail

}  // namespace console

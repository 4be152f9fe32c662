// Record files, whole files and the atomic replace of a saved file.
//
// A save never writes into the file it replaces: the records go to a
// temporary file beside the target (same directory, so same file system),
// which is synced, closed and renamed over the target; then the directory is
// synced so the rename itself survives a crash. Until the rename the target
// is untouched, and every failure removes the temporary file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "console/files/file_locks.h"
#include "console/files/files.h"
#include "console/files/files_internal.h"
#include "console/files/files_testing.h"
#include "console/files/output_target.h"
#include "console/files/pair_journal.h"
#include "console/screen/present_pacing.h"

namespace console {

// ---- fault injection -------------------------------------------------------

namespace files_testing {
namespace {
constexpr int step_count = 6;
int pending_error[step_count] = {};
int pending_skips[step_count] = {};
int pending_interrupts = 0;
int pending_short_writes = 0;
std::function<void()> sync_hook;
}  // namespace

void fail_next(Step step, int err, int after) {
    pending_error[static_cast<int>(step)] = err;
    pending_skips[static_cast<int>(step)] = after;
}
void interrupt_next_writes(int count) { pending_interrupts = count; }
void shorten_next_writes(int count) { pending_short_writes = count; }
void on_sync(std::function<void()> hook) { sync_hook = std::move(hook); }
void reset() {
    sync_hook = nullptr;
    for (int& e : pending_error) e = 0;
    for (int& n : pending_skips) n = 0;
    pending_interrupts = 0;
    pending_short_writes = 0;
    refuse_locks(false);
    pause_before_lock(0);
    files_detail::clear_pair_cut();
}

// Takes the pending fault of a step: its errno value, or 0.
static int take(Step step) {
    int& e = pending_error[static_cast<int>(step)];
    if (e != 0 && pending_skips[static_cast<int>(step)] > 0) {
        --pending_skips[static_cast<int>(step)];
        return 0;
    }
    int err = e;
    e = 0;
    return err;
}
}  // namespace files_testing

namespace {

using files_testing::Step;
using files_testing::take;
using namespace files_detail;

// The errno value behind the last failure (0: none, or one of the layer's
// own without an errno, such as a short record).
int last_failure = 0;
}  // namespace

int files_detail::failed(int err) {
    last_failure = err;
    return err;
}

// A fault pending for `step` in the tests (files_testing), as an errno value.
int files_detail::injected_fault(Step step) { return take(step); }

namespace {

ssize_t checked_write(int fd, const uint8_t* data, size_t size) {
    if (files_testing::pending_interrupts > 0) {
        --files_testing::pending_interrupts;
        errno = EINTR;
        return -1;
    }
    if (int err = take(Step::write)) {
        errno = err;
        return -1;
    }
    if (files_testing::pending_short_writes > 0 && size > 1) {
        --files_testing::pending_short_writes;
        size = 1;
    }
    return ::write(fd, data, size);
}

}  // namespace

// Writes every byte, going on after interruptions and short writes.
// Returns 0 or an errno value.
int files_detail::write_all(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = checked_write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;  // a regular file that takes nothing: give up
        done += static_cast<size_t>(n);
    }
    return 0;
}

namespace {

// Opens an existing regular file for reading. Without O_NONBLOCK a FIFO
// that happened to match a name would hang the program here.
int open_regular(const std::string& disk, int& fd_out) {
    last_failure = 0;
    int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return dos_error_for(failed(errno), FileOp::open, disk);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return dos_error_from_errno(failed(err), FileOp::open);
    }
    if (!S_ISREG(st.st_mode)) {  // a directory or a device is no data file
        ::close(fd);
        if (S_ISDIR(st.st_mode)) failed(EISDIR);
        return dos::access_denied;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_out = fd;
    return 0;
}

}  // namespace

// A progress check before each: a sync can wait long on a slow disk, and
// the screen should be up to date while it does.
int files_detail::sync_fd(int fd, Step step) {
    work_progress();
    if (files_testing::sync_hook) files_testing::sync_hook();
    int err = take(step);
    if (err == 0) {
        while (fsync(fd) != 0) {
            if (errno == EINTR) continue;
            // File systems that cannot sync (EINVAL) have nothing to flush.
            if (errno != EINVAL) err = errno;
            break;
        }
    }
    return err;
}

void files_detail::reset_file(RecordFile& file) {
    file.fd = -1;
    file.hold_fd = -1;
    file.writing = false;
    file.target.clear();
    file.temp.clear();
    file.written = 0;
    file.crc = 0;
}

namespace {

// Mode for a new file: what open(2) would give with 0666 and the umask.
mode_t default_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// mkstemp makes a file of ours with mode 0600; the saved file is to keep
// the owner, group and mode of the file it replaces. A user who may not give
// the file to its owner can still keep its group (one of the user's own):
// a shared file stays readable by the rest of its group. The mode comes
// after the owner, and both after the last write, because a change of owner
// and a write by anyone but root clear the set-id bits. A set-id bit whose user or group could not be kept is
// dropped: it would now run as the saver.
void keep_owner_and_mode(const RecordFile& file) {
    const int fd = file.fd;
    mode_t mode = static_cast<mode_t>(file.mode);
    if (file.old_owner < 0) {  // a new file
        fchmod(fd, mode);
        return;
    }
    const auto uid = static_cast<uid_t>(file.old_owner);
    const auto gid = static_cast<gid_t>(file.old_group);
    bool owner_kept = uid == geteuid();
    bool group_kept = gid == getegid();
    if (!owner_kept || !group_kept) {
        if (fchown(fd, uid, gid) == 0) {
            owner_kept = group_kept = true;
        } else if (!group_kept && fchown(fd, static_cast<uid_t>(-1), gid) == 0) {
            group_kept = true;
        }
    }
    if (!owner_kept) mode &= ~static_cast<mode_t>(S_ISUID);
    if (!group_kept) mode &= ~static_cast<mode_t>(S_ISGID);
    fchmod(fd, mode);
}

}  // namespace

// ---- reading ---------------------------------------------------------------

int open_for_reading(RecordFile& file, const std::string& path, size_t record_size) {
    work_progress();
    close_file(file);
    if (record_size == 0) return dos::general_failure;
    int fd = -1;
    int err = open_regular(disk_path(resolve_case(path)), fd);
    if (err != 0) return err;
    file.fd = fd;
    file.record_size = record_size;
    return 0;
}

size_t record_count(const RecordFile& file, bool* partial_tail) {
    if (partial_tail != nullptr) *partial_tail = false;
    struct stat st {};
    if (file.fd < 0 || file.record_size == 0 || fstat(file.fd, &st) != 0) return 0;
    auto size = static_cast<size_t>(st.st_size);
    if (partial_tail != nullptr) *partial_tail = size % file.record_size != 0;
    return size / file.record_size;
}

int read_record(RecordFile& file, uint8_t* record) {
    work_progress();
    last_failure = 0;
    if (file.fd < 0) return dos::file_not_open;
    if (file.writing) return dos::not_open_for_reading;
    size_t done = 0;
    while (done < file.record_size) {
        ssize_t n = ::read(file.fd, record + done, file.record_size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return dos_error_from_errno(failed(errno), FileOp::read);
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done == file.record_size ? 0 : dos::read_fault;
}

bool at_end(const RecordFile& file) {
    // The position against the byte size, not the record count: a partial
    // last record is still to be read, and reading it reports 100.
    if (file.fd < 0 || file.writing) return true;
    struct stat st {};
    off_t pos = lseek(file.fd, 0, SEEK_CUR);
    if (pos < 0 || fstat(file.fd, &st) != 0) return true;
    return pos >= st.st_size;
}

int read_whole_file(const std::string& path, std::string& bytes, size_t max_bytes) {
    work_progress();
    bytes.clear();
    int fd = -1;
    int err = open_regular(disk_path(resolve_case(path)), fd);
    if (err != 0) return err;
    char buffer[65536];
    while (bytes.size() < max_bytes) {
        work_progress();
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, max_bytes - bytes.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = dos_error_from_errno(failed(errno), FileOp::read);
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (err != 0) bytes.clear();
    return err;
}

// ---- replacing -------------------------------------------------------------

int last_system_error() { return last_failure; }

// Through a symbolic link the file it names is replaced, not the link; but
// not through a link the kernel's protected_symlinks rule would not let us
// follow (one of another user in /tmp): that one stays the target, and
// begin_replace refuses it.
std::string files_detail::replace_target(const std::string& disk) {
    struct stat st {};
    if (lstat(disk.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::string real;
        if (resolve_links_safely(disk, real).empty()) return real;
    }
    return disk;
}

int begin_replace(RecordFile& file, const std::string& path, size_t record_size) {
    work_progress();
    close_file(file);
    last_failure = 0;
    if (record_size == 0) return dos::general_failure;
    const std::string target = replace_target(disk_path(resolve_case(path)));
    struct stat st {};
    bool exists = false;
    if (lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return dos::access_denied;  // a link not to be followed
        if (stat(target.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return dos::access_denied;
            exists = true;
            // A file the user may not write stays as it is, as a read-only
            // file did on DOS, even where the directory would allow the rename.
            if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
                return dos_error_from_errno(failed(errno), FileOp::write);
        }
    }
    if (outside_confinement(target)) return dos::access_denied;

    std::string dir = parent_of(target);
    std::string base = base_of(target);
    if (base.size() > 200) base.resize(200);  // room for the suffix in NAME_MAX
    std::string pattern = (dir == "/" ? "/" : dir + "/") + "." + base + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    // Temporary files of this target left by a save that was killed or cut
    // off by a power loss: nothing else would ever remove them.
    remove_stale_temporaries(dir, base);

    int fd = -1;
    sigset_t signals_before;
    hold_ending_signals(signals_before);
    if (int err = take(Step::create_temp)) {
        errno = err;
    } else {
        fd = mkostemp(name.data(), O_CLOEXEC);
    }
    if (fd < 0) {
        const int err = errno;
        release_ending_signals(signals_before);
        errno = err;
        failed(errno);
        if (errno == ENOENT || errno == ENOTDIR) return dos::path_not_found;
        return dos_error_from_errno(errno, FileOp::write);
    }
    // The owner, group and mode are given at the commit: a write by anyone
    // but root clears the set-id bits, and until then the file is private.
    if (exists) {
        file.old_owner = static_cast<long>(st.st_uid);
        file.old_group = static_cast<long>(st.st_gid);
        file.mode = st.st_mode & 07777;
    } else {
        file.old_owner = file.old_group = -1;
        file.mode = default_file_mode();
    }

    file.fd = fd;
    file.record_size = record_size;
    file.writing = true;
    file.target = target;
    file.temp = name.data();
    file.hold_fd = hold_lock_on(file.temp);
    note_temporary(file.temp);
    release_ending_signals(signals_before);
    return 0;
}

void give_access_of(RecordFile& file, const std::string& model) {
    if (!file.writing || file.old_owner >= 0) return;  // a replaced file keeps its own
    struct stat st {};
    if (stat(disk_path(resolve_case(model)).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    file.old_owner = static_cast<long>(st.st_uid);
    file.old_group = static_cast<long>(st.st_gid);
    file.mode = st.st_mode & 0777;  // a copy of data runs as nobody: no set-id bits
}

int write_record(RecordFile& file, const uint8_t* record) { return write_records(file, record, 1); }

int write_records(RecordFile& file, const uint8_t* records, size_t count) {
    work_progress();
    if (file.fd < 0) return dos::file_not_open;
    if (!file.writing) return dos::not_open_for_writing;
    const size_t size = file.record_size * count;
    int err = write_all(file.fd, records, size);
    if (err == 0) {
        file.written += size;
        file.crc = crc32(file.crc, records, size);
        return 0;
    }
    // A failed save is over: callers start again from begin_replace, or give
    // up without another call, so nothing may be left behind here.
    abandon_replace(file);
    return dos_error_from_errno(failed(err), FileOp::write);
}

int prepare_replace(RecordFile& file) {
    work_progress();
    if (file.fd < 0) return dos::file_not_open;
    if (!file.writing) return dos::not_open_for_writing;

    keep_owner_and_mode(file);
    int err = sync_fd(file.fd, Step::fsync);
    if (err != 0) {
        abandon_replace(file);
        return dos_error_from_errno(failed(err), FileOp::write);
    }
    // A failing close is a failed write (delayed write-back errors show up
    // here on network file systems). EINTR after a good fsync lost nothing.
    int closed = ::close(file.fd);
    int close_err = closed != 0 ? errno : 0;
    if (int injected = take(Step::close)) close_err = injected;
    file.fd = -1;
    if (close_err != 0 && close_err != EINTR) {
        abandon_replace(file);
        return dos_error_from_errno(failed(close_err), FileOp::write);
    }
    return 0;
}

// The rename of a prepared temporary file over its target. On failure the
// temporary file is removed. The lock held on it stays for finish_install.
int files_detail::rename_into_place(RecordFile& file) {
    if (!file.writing || file.temp.empty()) return dos::not_open_for_writing;
    if (file.fd >= 0) return dos::general_failure;  // not prepared
    work_progress();
    int rename_err = take(Step::rename);
    if (rename_err == 0 && ::rename(file.temp.c_str(), file.target.c_str()) != 0) rename_err = errno;
    if (rename_err != 0) {
        abandon_replace(file);
        return dos_error_for(failed(rename_err), FileOp::write, file.target);
    }
    forget_temporary(file.temp);
    file.temp.clear();
    return 0;
}

int files_detail::sync_directory(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return 0;  // nothing to sync through
    int err = sync_fd(dfd, Step::sync_directory);
    ::close(dfd);
    return err == 0 ? 0 : dos_error_from_errno(failed(err), FileOp::write);
}

// After the rename: the lock, and the sync of the directory.
int files_detail::finish_install(RecordFile& file, FileLock* take_over) {
    // The lock on the temporary file is now a lock on the new file.
    if (take_over != nullptr) {
        release_lock(*take_over);
        take_over->fd = file.hold_fd;
    } else if (file.hold_fd >= 0) {
        ::close(file.hold_fd);
    }
    file.hold_fd = -1;

    // The new file is in place. If the directory cannot be synced the error
    // is still reported, so that the user saves again rather than trusting
    // a rename that may not survive a crash.
    std::string dir = parent_of(file.target);
    reset_file(file);
    return sync_directory(dir);
}

int install_replace(RecordFile& file, FileLock* take_over) {
    if (int err = rename_into_place(file)) return err;
    return finish_install(file, take_over);
}

int commit_replace(RecordFile& file, FileLock* take_over) {
    if (int err = prepare_replace(file)) return err;
    return install_replace(file, take_over);
}

void abandon_replace(RecordFile& file) {
    if (file.fd >= 0) ::close(file.fd);
    if (file.writing && !file.temp.empty()) {
        ::unlink(file.temp.c_str());
        forget_temporary(file.temp);
    }
    // Unlocked only once the name is gone.
    if (file.hold_fd >= 0) ::close(file.hold_fd);
    reset_file(file);
}

void close_file(RecordFile& file) {
    if (file.writing) {
        abandon_replace(file);
        return;
    }
    if (file.fd >= 0) ::close(file.fd);
    reset_file(file);
}

// ---- whole files -----------------------------------------------------------

namespace {
// A rename that never replaces what is at the new name, where the system
// has one (Linux's renameat2); elsewhere (the browser build's C library)
// it fails with ENOSYS, and the caller, having seen nothing in the way,
// renames plainly.
int rename_no_replace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}
}  // namespace

int rename_file(const std::string& from, const std::string& to) {
    std::string source = disk_path(resolve_case(from));
    struct stat from_st {};
    if (lstat(source.c_str(), &from_st) != 0) return dos_error_for(errno, FileOp::other, source);

    // DOS refused to rename onto an existing name, whatever its case; only
    // the file itself may be "in the way" (a rename that changes the case).
    std::string wanted = disk_path(to);
    std::string existing = disk_path(resolve_case(to));
    struct stat to_st {};
    if (lstat(existing.c_str(), &to_st) == 0) {
        bool same_file = to_st.st_dev == from_st.st_dev && to_st.st_ino == from_st.st_ino;
        if (!same_file) return dos::access_denied;
        if (lstat(wanted.c_str(), &to_st) == 0) return 0;  // already named so
    } else {
        wanted = existing;  // directories resolved, new last name as typed
    }
    if (outside_confinement(source) || outside_confinement(wanted)) return dos::access_denied;

    if (rename_no_replace(source, wanted) == 0) return 0;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace flag: the check above has
        // already seen that nothing is in the way.
        if (::rename(source.c_str(), wanted.c_str()) == 0) return 0;
        err = errno;
    }
    if (err == ENOENT) return dos_error_for(err, FileOp::other, wanted);
    return dos_error_from_errno(err, FileOp::other);
}

int delete_file(const std::string& path) {
    std::string disk = disk_path(resolve_case(path));
    struct stat st {};
    if (lstat(disk.c_str(), &st) != 0) return dos_error_for(errno, FileOp::other, disk);
    if (S_ISDIR(st.st_mode)) return dos::access_denied;
    if (outside_confinement(disk)) return dos::access_denied;
    if (::unlink(disk.c_str()) != 0) return dos_error_for(errno, FileOp::other, disk);
    return 0;
}

bool file_readable(const std::string& path) {
    int fd = -1;
    if (open_regular(disk_path(resolve_case(path)), fd) != 0) return false;
    ::close(fd);
    return true;
}

}  // namespace console

// Two files saved as one pair, and the settling of a pair save that was cut
// off between its renames.
//
// A database is a data file and a form file that must come from the same
// save: rows read with another save's layout are garbage. A rename is
// atomic, two renames are not, so a pair save works as a database journal
// does: both new files are made whole under temporary names, then a small
// journal naming them (and second names of the old files) is put beside
// the pair and synced before the first rename; it is removed after the
// last. Whoever finds a journal that no live process holds finishes the
// save where both new files are whole, or else puts the old pair back.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console/files/file_locks.h"
#include "console/files/files.h"
#include "console/files/files_internal.h"
#include "console/files/files_testing.h"
#include "console/files/pair_journal.h"

namespace console {

// ---- the test seam ---------------------------------------------------------

namespace {
int pending_cut = -1;
void (*cut_action)() = nullptr;

bool cut_here(files_testing::PairCut point) {
    if (pending_cut != static_cast<int>(point)) return false;
    pending_cut = -1;
    if (cut_action != nullptr) cut_action();
    return true;
}
}  // namespace

void files_testing::cut_pair_save_at(PairCut point, void (*at_cut)()) {
    pending_cut = static_cast<int>(point);
    cut_action = at_cut;
}

void files_detail::clear_pair_cut() {
    pending_cut = -1;
    cut_action = nullptr;
}

namespace {

using namespace files_detail;
using files_testing::PairCut;
using files_testing::Step;

std::string in_folder(const std::string& dir, const std::string& name) {
    return (dir == "/" ? "/" : dir + "/") + name;
}

std::string absolute(const std::string& disk) {
    if (!disk.empty() && disk[0] == '/') return disk;
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr) return disk;
    return in_folder(buffer, disk);
}

// Size and CRC-32 of a file's bytes. Temporary files and second names are
// never read through a symbolic link.
struct FileSum {
    bool exists = false;
    bool readable = false;
    uint64_t size = 0;
    uint32_t crc = 0;
};

FileSum sum_of(const std::string& disk, bool follow_links) {
    FileSum sum;
    struct stat st {};
    if ((follow_links ? stat(disk.c_str(), &st) : lstat(disk.c_str(), &st)) != 0) return sum;
    sum.exists = true;
    if (!S_ISREG(st.st_mode)) return sum;
    const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW));
    if (fd < 0) return sum;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return sum;
        }
        if (n == 0) break;
        sum.size += static_cast<uint64_t>(n);
        sum.crc = crc32(sum.crc, buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    sum.readable = true;
    return sum;
}

bool exists(const std::string& disk) {
    struct stat st {};
    return lstat(disk.c_str(), &st) == 0;
}

// A second name for an existing file, beside it and named like a temporary
// file of it. Empty where the file system has no hard links.
std::string link_aside(const std::string& target) {
    const std::string dir = parent_of(target);
    std::string base = base_of(target);
    if (base.size() > 200) base.resize(200);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(time(nullptr));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = in_folder(dir, "." + base + ".tmp");
        for (int i = 0; i < 6; ++i) {
            seed = seed * 1103515245u + 12345u;
            name += letters[(seed >> 16) % 62];
        }
        if (::link(target.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) break;
    }
    return std::string();
}

// Whether two paths name the same place: the same folder, and names equal
// without regard to case (a new file's name may be typed otherwise than
// the one a journal recorded).
bool same_place(const std::string& a, const std::string& b) {
    struct stat da {}, db {};
    if (stat(parent_of(a).c_str(), &da) != 0 || stat(parent_of(b).c_str(), &db) != 0) return false;
    return da.st_dev == db.st_dev && da.st_ino == db.st_ino && fold_utf8(base_of(a)) == fold_utf8(base_of(b));
}

// In a sticky folder that everyone may write (/tmp), the kernel lets no one
// replace another user's files; a journal or a file it names that belongs
// to a stranger there is not followed, or it would do just that.
bool owner_trusted(const std::string& disk) {
    struct stat st {}, dir {};
    if (lstat(disk.c_str(), &st) != 0) return true;  // nothing there to follow
    if (stat(parent_of(disk).c_str(), &dir) != 0) return false;
    if ((dir.st_mode & S_ISVTX) == 0 || (dir.st_mode & S_IWOTH) == 0) return true;
    return st.st_uid == geteuid() || st.st_uid == dir.st_uid;
}

// One file of a journal, with its names as disk paths.
struct Place {
    const PairJournalEntry* entry = nullptr;
    std::string target;
    std::string temp;
    std::string backup;  // "" for none
};

bool matches(const FileSum& sum, uint64_t size, uint32_t crc) {
    return sum.readable && sum.size == size && sum.crc == crc;
}

// Both new files whole (still under their temporary names, or already in
// place): the save can be finished.
bool new_pair_whole(const Place (&places)[2]) {
    for (const Place& p : places) {
        const PairJournalEntry& e = *p.entry;
        const bool whole = exists(p.temp) ? matches(sum_of(p.temp, false), e.new_size, e.new_crc)
                                          : matches(sum_of(p.target, true), e.new_size, e.new_crc);
        if (!whole) return false;
    }
    return true;
}

void sync_folders(const Place (&places)[2], const std::string& journal_dir) {
    sync_directory(journal_dir);
    for (const Place& p : places)
        if (parent_of(p.target) != journal_dir) sync_directory(parent_of(p.target));
}

// The journal's end: the files it kept are dropped, then the journal.
bool drop_journal(const Place (&places)[2], const std::string& journal, const std::string& journal_dir) {
    for (const Place& p : places) {
        if (!p.temp.empty()) ::unlink(p.temp.c_str());
        if (!p.backup.empty()) ::unlink(p.backup.c_str());
    }
    sync_folders(places, journal_dir);
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return false;
    sync_directory(journal_dir);
    return true;
}

bool finish(const Place (&places)[2], const std::string& journal, const std::string& journal_dir) {
    for (const Place& p : places)
        if (exists(p.temp) && ::rename(p.temp.c_str(), p.target.c_str()) != 0) return false;
    sync_folders(places, journal_dir);
    return drop_journal(places, journal, journal_dir);
}

// Puts the old pair back. Every file is decided first, so that nothing is
// touched where one of them cannot be put back.
bool undo(const Place (&places)[2], const std::string& journal, const std::string& journal_dir) {
    enum class Act { keep, restore, remove };
    Act acts[2] = {Act::keep, Act::keep};
    for (int i = 0; i < 2; ++i) {
        const Place& p = places[i];
        const PairJournalEntry& e = *p.entry;
        const FileSum now = sum_of(p.target, true);
        if (e.had_old) {
            if (matches(now, e.old_size, e.old_crc)) continue;  // never replaced, or put back already
            if (p.backup.empty() || !matches(sum_of(p.backup, false), e.old_size, e.old_crc)) return false;
            acts[i] = Act::restore;
        } else if (now.exists && !exists(p.temp)) {
            // Where there was nothing, the save's own file goes (its
            // temporary name is gone, so this is it, whole or not); a file
            // that someone else put there meanwhile stays.
            acts[i] = Act::remove;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const Place& p = places[i];
        if (acts[i] == Act::restore && ::rename(p.backup.c_str(), p.target.c_str()) != 0) return false;
        if (acts[i] == Act::remove && ::unlink(p.target.c_str()) != 0 && errno != ENOENT) return false;
    }
    sync_folders(places, journal_dir);
    return drop_journal(places, journal, journal_dir);
}

// The journal's names as disk paths, checked: the targets must be the two
// files of the pair being looked at, the other names temporary files of
// them, and none of it a stranger's in a sticky folder.
bool place_journal(const PairJournal& journal, const std::string& journal_path, const std::string (&targets)[2],
                   Place (&places)[2]) {
    const std::string journal_dir = parent_of(journal_path);
    if (!owner_trusted(journal_path)) return false;
    for (int i = 0; i < 2; ++i) {
        const PairJournalEntry& e = journal.files[i];
        Place& p = places[i];
        p.entry = &e;
        p.target = e.target[0] == '/' ? e.target : in_folder(journal_dir, e.target);
        if (!same_place(p.target, targets[i])) return false;
        const std::string dir = parent_of(p.target);
        const std::string base = base_of(p.target);
        if (!temporary_of(e.temp, base.substr(0, 200))) return false;
        if (!e.backup.empty() && !temporary_of(e.backup, base.substr(0, 200))) return false;
        p.temp = in_folder(dir, e.temp);
        p.backup = e.backup.empty() ? std::string() : in_folder(dir, e.backup);
        if (!owner_trusted(p.temp) || (!p.backup.empty() && !owner_trusted(p.backup))) return false;
    }
    return true;
}

// Reads a whole small file from a descriptor; false when it is larger than
// a journal can be.
bool read_small(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > pair_journal_max_size) return false;
    }
}

// The journal of the pair whose first file is disk path `first`, looked up
// without regard to case; "" when there is none.
std::string find_journal(const std::string& first) {
    const std::string exact = pair_journal_path(first);
    if (exists(exact)) return exact;
    const std::string found = case_blind_entry(parent_of(exact), base_of(exact));
    return found.empty() ? std::string() : in_folder(parent_of(exact), found);
}

// How long a journal held by a live saver is waited for: a save holds it
// for its renames and the syncs of a folder or two.
constexpr int busy_wait_ms = 3000;
constexpr int busy_step_ms = 20;

PairRecovery settle(const std::string (&targets)[2]) {
    std::string journal_path;
    int fd = -1;
    for (int waited = 0;; waited += busy_step_ms) {
        journal_path = find_journal(targets[0]);
        if (journal_path.empty()) return PairRecovery::none;
        bool busy = false;
        fd = lock_for_journal(journal_path, busy);
        if (fd >= 0) {
            // Held now; but a saver may have removed it in the meantime.
            struct stat held {}, named {};
            if (fstat(fd, &held) == 0 && lstat(journal_path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino)
                break;
            ::close(fd);
            fd = -1;
        } else if (!busy) {
            return PairRecovery::unresolved;  // a journal that cannot be read, or no plain file
        }
        if (waited >= busy_wait_ms) return busy ? PairRecovery::busy : PairRecovery::unresolved;
        struct timespec pause {0, busy_step_ms * 1000000L};
        nanosleep(&pause, nullptr);
    }

    std::string bytes;
    PairJournal journal;
    Place places[2];
    PairRecovery outcome = PairRecovery::unresolved;
    if (read_small(fd, bytes) && decode_pair_journal(bytes, journal) &&
        place_journal(journal, journal_path, targets, places)) {
        const std::string journal_dir = parent_of(journal_path);
        if (new_pair_whole(places)) {
            if (finish(places, journal_path, journal_dir)) outcome = PairRecovery::finished;
        } else if (undo(places, journal_path, journal_dir)) {
            outcome = PairRecovery::undone;
        }
    }
    ::close(fd);  // the lock goes only once the journal is gone
    return outcome;
}

// Writes the journal under a temporary name, syncs it, names it and syncs
// its folder. The descriptor returned holds the lock that tells a live
// save from a dead one. Returns 0 or a DOS error number (nothing left).
// `stopped` tells that the test seam cut the save off before the name.
int put_journal(const std::string& journal_path, const std::string& bytes, mode_t mode, int& held_fd,
                bool& stopped) {
    const std::string dir = parent_of(journal_path);
    // Named as a temporary file of the first file: one left by a crash
    // before it was named goes with the other stale temporary files.
    std::string base = base_of(journal_path);
    base = base.substr(1, base.size() - 1 - std::string(".journal").size());
    if (base.size() > 200) base.resize(200);
    std::string pattern = in_folder(dir, "." + base + ".tmpXXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = -1;
    if (int injected = injected_fault(Step::create_temp)) {
        errno = injected;
    } else {
        fd = mkostemp(name.data(), O_CLOEXEC);
    }
    if (fd < 0) return dos_error_from_errno(failed(errno), FileOp::write);
    const std::string temp = name.data();
    flock(fd, LOCK_EX | LOCK_NB);  // a new file: nobody else holds it
    int err = write_all(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (err == 0) {
        fchmod(fd, mode & 0666);  // readable by whoever may read the pair
        err = sync_fd(fd, Step::fsync);
    }
    if (err == 0 && cut_here(PairCut::journal_unnamed)) {
        ::close(fd);
        stopped = true;
        return dos::general_failure;
    }
    if (err == 0) {
        err = injected_fault(Step::rename);
        if (err == 0 && ::rename(temp.c_str(), journal_path.c_str()) != 0) err = errno;
        if (err != 0) ::unlink(temp.c_str());
    } else {
        ::unlink(temp.c_str());
    }
    if (err == 0) {
        const int sync_err = sync_directory(dir);
        if (sync_err != 0) {
            // A journal that may not survive a crash protects nothing.
            ::unlink(journal_path.c_str());
            ::close(fd);
            return sync_err;
        }
        held_fd = fd;
        return 0;
    }
    ::close(fd);
    return dos_error_from_errno(failed(err), FileOp::write);
}

// A cut of the test seam: what a killed process leaves. Its descriptors
// close (its locks go with them); no file is removed or renamed.
int stop_as_killed(RecordFile& first, RecordFile& second, int journal_fd, FileLock* take_over) {
    for (RecordFile* f : {&first, &second}) {
        if (f->fd >= 0) ::close(f->fd);
        if (f->hold_fd >= 0) ::close(f->hold_fd);
        reset_file(*f);
    }
    if (journal_fd >= 0) ::close(journal_fd);
    if (take_over != nullptr) release_lock(*take_over);
    return dos::general_failure;
}

}  // namespace

PairRecovery recover_pair(const std::string& first, const std::string& second) {
    const std::string targets[2] = {replace_target(disk_path(resolve_case(first))),
                                    replace_target(disk_path(resolve_case(second)))};
    return settle(targets);
}

int install_pair(RecordFile& first, RecordFile& second, FileLock* take_over) {
    if (first.fd >= 0 || second.fd >= 0 || !first.writing || !second.writing) {
        abandon_replace(first);
        abandon_replace(second);
        return dos::general_failure;
    }
    RecordFile* files[2] = {&first, &second};
    const std::string targets[2] = {first.target, second.target};

    // A journal of an earlier save of this pair, cut off: settled first, so
    // that this save keeps the right old files.
    const PairRecovery earlier = settle(targets);
    if (earlier == PairRecovery::busy || earlier == PairRecovery::unresolved) {
        abandon_replace(first);
        abandon_replace(second);
        return dos::access_denied;
    }
    if (cut_here(PairCut::begun)) return stop_as_killed(first, second, -1, take_over);

    // The old files keep second names until the new pair is in place.
    const std::string journal_path = pair_journal_path(first.target);
    const std::string journal_dir = parent_of(journal_path);
    PairJournal journal;
    Place places[2];
    auto give_up = [&](int err) {
        for (const Place& p : places)
            if (!p.backup.empty()) ::unlink(p.backup.c_str());
        abandon_replace(first);
        abandon_replace(second);
        return err;
    };
    for (int i = 0; i < 2; ++i) {
        PairJournalEntry& e = journal.files[i];
        const RecordFile& f = *files[i];
        e.target = parent_of(f.target) == journal_dir ? base_of(f.target) : absolute(f.target);
        e.temp = base_of(f.temp);
        e.new_size = f.written;
        e.new_crc = f.crc;
        const FileSum old = sum_of(f.target, true);
        if (old.exists) {
            if (!old.readable) return give_up(dos::access_denied);
            e.had_old = true;
            e.old_size = old.size;
            e.old_crc = old.crc;
            places[i].backup = link_aside(f.target);
            e.backup = places[i].backup.empty() ? std::string() : base_of(places[i].backup);
        }
        places[i].entry = &e;
        places[i].target = f.target;
        places[i].temp = f.temp;
    }
    if (cut_here(PairCut::old_kept)) return stop_as_killed(first, second, -1, take_over);

    int journal_fd = -1;
    bool stopped = false;
    int err = put_journal(journal_path, encode_pair_journal(journal), static_cast<mode_t>(first.mode), journal_fd,
                          stopped);
    if (stopped) return stop_as_killed(first, second, -1, take_over);
    if (err != 0) return give_up(err);
    if (cut_here(PairCut::journal_written)) return stop_as_killed(first, second, journal_fd, take_over);

    // A rename that fails puts the old pair back: the temporary file of the
    // failed one is gone already, the other is given up.
    auto put_back = [&](int rename_err) {
        for (RecordFile* f : files) {
            if (f->hold_fd >= 0) ::close(f->hold_fd);
            f->hold_fd = -1;
            abandon_replace(*f);
        }
        // Where even that fails, the journal stays for the next load.
        undo(places, journal_path, journal_dir);
        ::close(journal_fd);
        return rename_err;
    };
    err = rename_into_place(first);
    if (err != 0) return put_back(err);
    if (cut_here(PairCut::first_renamed)) return stop_as_killed(first, second, journal_fd, take_over);
    err = rename_into_place(second);
    if (err != 0) return put_back(err);
    if (cut_here(PairCut::second_renamed)) return stop_as_killed(first, second, journal_fd, take_over);

    const int first_err = finish_install(first, take_over);
    const int second_err = finish_install(second, nullptr);
    if (first_err != 0 || second_err != 0) {
        // The new pair is in place but its names may not survive a crash:
        // the journal stays, and the next look at the pair settles it.
        ::close(journal_fd);
        return first_err != 0 ? first_err : second_err;
    }
    if (cut_here(PairCut::renames_synced)) return stop_as_killed(first, second, journal_fd, take_over);
    for (const Place& p : places)
        if (!p.backup.empty()) ::unlink(p.backup.c_str());
    if (cut_here(PairCut::old_dropped)) return stop_as_killed(first, second, journal_fd, take_over);
    ::unlink(journal_path.c_str());
    sync_directory(journal_dir);
    ::close(journal_fd);
    if (cut_here(PairCut::journal_removed)) return stop_as_killed(first, second, -1, take_over);
    return 0;
}

// ---- what the removal of stale temporary files must keep ---------------------

bool files_detail::journal_files_in(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    std::vector<std::string> journals;
    if (DIR* d = opendir(dir.c_str())) {
        const std::string suffix = ".journal";
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > suffix.size() + 1 && name[0] == '.' &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                journals.push_back(name);
        }
        closedir(d);
    }
    for (const std::string& name : journals) {
        const int fd = ::open(in_folder(dir, name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) return false;
        std::string bytes;
        PairJournal journal;
        const bool read = read_small(fd, bytes) && decode_pair_journal(bytes, journal);
        ::close(fd);
        if (!read) return false;
        for (const PairJournalEntry& e : journal.files) {
            // Only the names that lie in this folder.
            const std::string target = e.target[0] == '/' ? e.target : in_folder(dir, e.target);
            struct stat a {}, b {};
            if (stat(parent_of(target).c_str(), &a) != 0 || stat(dir.c_str(), &b) != 0 || a.st_dev != b.st_dev ||
                a.st_ino != b.st_ino)
                continue;
            names.push_back(e.temp);
            if (!e.backup.empty()) names.push_back(e.backup);
        }
    }
    return true;
}

}  // namespace console

// One writer per file: an advisory lock (flock) that a process holds on a
// file while it works on it, and the identity of a file, by which a change
// made on disk behind the program's back is seen before it is overwritten.
//
// The locks are advisory: they keep two korvalis processes apart, not a
// program that never asks. A file system without flock (some network and
// FUSE file systems) gives no lock and no refusal: the files still work,
// guarded only by their identity.
#pragma once
#include <cstdint>
#include <string>

namespace console {

// A lock held by this process. The descriptor keeps the lock; closing it
// (release_lock, or the end of the process) gives the lock up.
struct FileLock {
    int fd = -1;
};

enum class LockOutcome {
    held,         // this process holds the lock now
    busy,         // another process holds it
    unsupported,  // the file system has no such locks (nothing is held)
    no_file,      // the file is not there, or cannot be opened
};

// Takes an exclusive lock on an existing file without waiting. A lock this
// process already holds on another file is released first.
LockOutcome take_lock(FileLock& lock, const std::string& path);
void release_lock(FileLock& lock);
// Whether the lock is held on the file `path` names now.
bool lock_is_on(const FileLock& lock, const std::string& path);
// Whether another process holds a lock on the file `path` names (a file
// this process holds through `mine` does not count).
bool locked_by_another(const std::string& path, const FileLock& mine);

// What a file is on disk: its device and inode, size and modification
// time. A file replaced, written or removed since has another identity.
struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified_ns = 0;

    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified_ns == o.modified_ns;
    }
    bool operator!=(const FileIdentity& o) const { return !(*this == o); }
};
FileIdentity identify_file(const std::string& path);

// For a program that writes a file of its own under a hidden name beside it
// (korvalis-print), the way the saves of the file layer do: the name is
// ".NAME.tmpXXXXXX", and the writer holds a lock on it while it works, so
// that one left by a killed run (nothing runs on SIGKILL) is told from one
// being written. Paths here are the system's own (UTF-8), not code page.
// The temporary files of `disk` that no live process holds: removed.
void remove_stale_temporaries_of(const std::string& disk);
// A new descriptor of `disk` holding an exclusive lock on it (closing it
// gives the lock up), or -1 where the file system keeps no locks.
int hold_temporary(const std::string& disk);

}  // namespace console

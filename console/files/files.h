// files/: the DOS file services: records, whole files, atomic replace, the pair save, locks, names.
// Files as the programs knew them on DOS: fixed-size records, DOS error
// numbers, case-blind names, a directory search ending with 18.
//
// Names passed in and out are code page 437 texts; on disk they are UTF-8.
// Paths use '/', and a typed '\' counts as '/'. Every call returns 0 or a
// DOS error number (see dos_errors.h) unless it says otherwise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace console {

// ---- names ----------------------------------------------------------------

// A program's (code page) path as the UTF-8 path on disk, '\' made '/'.
std::string disk_path(const std::string& cp437_path);

// The path of an existing entry whose name matches the last component of
// path without regard to case (exact match preferred). Returns the path
// unchanged when nothing matches. Input and output are code page texts.
// Directory components are matched the same way. The file operations below
// resolve their paths with it themselves.
std::string resolve_case(const std::string& path);

// ---- record files -----------------------------------------------------------

struct RecordFile {
    int fd = -1;
    size_t record_size = 0;
    bool writing = false;
    std::string target;  // disk path being replaced (writing)
    std::string temp;    // temporary file beside it (writing)
    // What the replacing file is given at the commit: the owner and group of
    // the file it replaces (-1 for a new file) and the mode.
    // A second descriptor of the temporary file holding an advisory lock on
    // it while it is written: a later save sees that a live process owns
    // it. After the rename it names the new file (file_locks.h).
    int hold_fd = -1;
    long old_owner = -1;
    long old_group = -1;
    unsigned mode = 0;
    // What was written so far (writing): its size and CRC-32, by which a
    // pair save's journal knows the finished file.
    uint64_t written = 0;
    uint32_t crc = 0;
};

// Opens an existing file for reading records of record_size bytes.
int open_for_reading(RecordFile& file, const std::string& path, size_t record_size);

// Number of whole records in an open file, and whether the size is not a
// whole number of records (a damaged file).
size_t record_count(const RecordFile& file, bool* partial_tail = nullptr);

// Reads the next record; 100 at end of file or on a short record.
int read_record(RecordFile& file, uint8_t* record);

// True when every record has been read.
bool at_end(const RecordFile& file);

// Starts replacing a file as a whole: records go to a temporary file in the
// same directory; nothing touches the target until commit_replace.
int begin_replace(RecordFile& file, const std::string& path, size_t record_size);

// For a file that stands for another (a recovery copy of a database): where
// the replace begun on `file` makes a new file, it gets the owner and group
// (as far as this process may give them) and the mode of the existing file
// `model` (a code page path) instead of a new file's, so that nobody can
// read the copy who may not read what it copies. A replaced file keeps its
// own; without a model the new file gets the usual mode.
void give_access_of(RecordFile& file, const std::string& model);

int write_record(RecordFile& file, const uint8_t* record);
// `count` records lying one after the other, in one write (a whole table
// without a system call per record).
int write_records(RecordFile& file, const uint8_t* records, size_t count);

// Flushes (fsync), closes (a failing close is a failed write), renames the
// temporary file over the target and syncs the directory. On failure the
// temporary file is removed and the target is as it was. With `take_over`,
// the lock held on the temporary file becomes that lock, now on the new
// file (the one it held before is released): a database's lock follows its
// data file through every save, with no moment in which it is free.
struct FileLock;
int commit_replace(RecordFile& file, FileLock* take_over = nullptr);

// The two halves of commit_replace, for files saved as a pair: the first
// makes the temporary file whole on disk (fsync, close) without touching
// the target, so that a pair is installed only when both halves are ready;
// the second renames it over the target. Each removes the temporary file
// when it fails; a prepared file is still given up with abandon_replace.
int prepare_replace(RecordFile& file);
int install_replace(RecordFile& file, FileLock* take_over = nullptr);
// Installs two prepared files as a pair, `first` then `second`, so that
// the pair on disk is always all old or all new, even to a process killed
// or a machine stopped between the two renames: before the first rename a
// journal beside `first` (pair_journal.h), synced with its folder, names
// both new files and second names of both old ones; it is removed after
// the last rename. A failure before the renames leaves the old pair; one
// between them puts it back (or leaves the journal for recover_pair where
// even that fails). Both temporary files are gone afterwards. take_over as
// for commit_replace, for `first`. A journal of an earlier save of the same
// pair is settled first (recover_pair); where that cannot be done the save
// is refused (access denied).
int install_pair(RecordFile& first, RecordFile& second, FileLock* take_over = nullptr);

// What recover_pair found and did.
enum class PairRecovery {
    none,        // no journal: the pair is as its last save left it
    finished,    // a cut-off save was finished: the new pair is in place
    undone,      // a cut-off save was undone: the old pair is back
    busy,        // a live process is saving the pair right now
    unresolved,  // a journal that is damaged, not this user's to follow, or
                 // whose files can be neither finished nor put back: nothing
                 // was changed, and the pair is not to be used as it is
};
// Looks for the journal of a pair save of `first` and `second` (code page
// paths, as given to begin_replace) that was cut off, and settles it: the
// save is finished where both new files are whole (their size and CRC as
// the journal has them), else the old files are put back. A journal whose
// live saver still holds it is waited for briefly, then reported busy.
PairRecovery recover_pair(const std::string& first, const std::string& second);

// Gives up a replace: the temporary file is removed, the target untouched.
void abandon_replace(RecordFile& file);

// The errno value behind the last failure of a read (open_for_reading,
// read_record, read_whole_file) or of a replace (begin, write, prepare,
// install, a pair's journal and folder syncs), for a message in the
// system's own words: EFBIG, ENOSPC, EDQUOT and EIO are all 101 as DOS
// numbers, EXDEV is 17. 0 when none is known (a short record, a refusal of
// this layer's own).
int last_system_error();

// Removes the temporary file of every replace in progress. Safe in a signal
// handler: a process ended by a signal leaves none behind.
void remove_temporaries_in_flight();

// For the command-line tools: SIGXFSZ is ignored (a write past the file
// size limit then fails with EFBIG, which is reported), and SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1 and SIGUSR2 remove the
// temporary files in flight before they end the process as they would.
void end_by_signals_without_temporaries();

// Closes a file opened for reading (a replace in progress is abandoned).
void close_file(RecordFile& file);

// Reads a whole file into bytes (magreader's articles), but never more than
// max_bytes: a reader with limits asks for one byte more than they allow and
// so learns that a file is too large without holding all of it.
int read_whole_file(const std::string& path, std::string& bytes, size_t max_bytes = SIZE_MAX);

// ---- whole files ------------------------------------------------------------

int rename_file(const std::string& from, const std::string& to);
int delete_file(const std::string& path);

// Whether a regular file exists and can be opened for reading.
bool file_readable(const std::string& path);

// ---- directories ------------------------------------------------------------

// Current directory as a code page text, ending without '/' (except "/").
std::string current_directory();
int change_directory(const std::string& path);

namespace attr {
constexpr uint8_t read_only = 0x01;
constexpr uint8_t hidden = 0x02;
constexpr uint8_t directory = 0x10;
constexpr uint8_t archive = 0x20;  // an ordinary file
}  // namespace attr

// The number a directory search ends with: no more files.
constexpr int no_more_files = 18;

struct DirEntry {
    std::string name;  // whole name, code page text
    uint8_t attributes = 0;
};

struct DirSearch {
    std::vector<DirEntry> entries;
    size_t next = 0;
};

// Starts a search: dir_mask is a directory and a DOS mask ("data/*.KDT",
// "*.*"). Ordinary files always match; directories only when attributes
// has attr::directory; hidden entries only with attr::hidden. '.' and '..'
// come as directories. The mask matches without regard to case, '?' any one
// character, '*' the rest of the name or extension. Returns 0 with the first
// entry, or 18 when none matches (2 or 3 when the directory is missing).
int find_first(const std::string& dir_mask, uint8_t attributes, DirSearch& search,
               DirEntry& entry);
// The next entry, or 18.
int find_next(DirSearch& search, DirEntry& entry);

// Whether a name matches a DOS mask without regard to case.
bool mask_matches(const std::string& mask, const std::string& name);

}  // namespace console

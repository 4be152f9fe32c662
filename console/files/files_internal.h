// Helpers shared by the file layer's sources (files.cpp, file_names.cpp,
// dir_search.cpp). Not for the programs: they use console/files/files.h.
#pragma once
#include <signal.h>
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "console/files/dos_errors.h"
#include "console/files/files_testing.h"

namespace console {
struct RecordFile;
struct FileLock;
}

namespace console::files_detail {

// A name folded for case-blind comparison: UTF-8 in, UTF-8 out, with ASCII
// letters and the accented capitals of the code page's letters made small.
std::string fold_utf8(const std::string& utf8);

// A code page byte folded the same way.
uint8_t fold_cp437(uint8_t code);

// The directory part of a disk path: "." for a bare name, "/" for "/name".
std::string parent_of(const std::string& disk);

// The last component of a disk path.
std::string base_of(const std::string& disk);

// errno to DOS number for an operation on disk path `disk`: a missing entry
// whose directory is missing too is "path not found" (3), not 2.
int dos_error_for(int err, FileOp op, const std::string& disk);

// Whether files_testing::confine_to forbids the directory holding disk path
// `disk` (resolved through symbolic links). Always false while no limit is
// set.
bool outside_confinement(const std::string& disk);

// Removes the temporary files of saves of `base` in directory `dir` (both
// disk paths) that no live process holds (file_locks.cpp).
void remove_stale_temporaries(const std::string& dir, const std::string& base);

// The temporary files of the replaces in progress (temporaries.cpp), for
// remove_temporaries_in_flight.
void note_temporary(const std::string& disk);
// The ending signals held back from just before a temporary file is made
// until it is noted, so that no signal ends the process in between and
// leaves the file behind; `old` is the mask to put back.
void hold_ending_signals(sigset_t& old);
void release_ending_signals(const sigset_t& old);
void forget_temporary(const std::string& disk);

// Whether another process holds an advisory lock on the regular file at
// disk path `disk` (a lock taken only to look is given back at once).
bool locked_elsewhere(const std::string& disk);

// The entry of directory `dir` whose name equals `name` without regard to
// case (disk paths and names), or "" (file_names.cpp).
std::string case_blind_entry(const std::string& dir, const std::string& name);

// Whether `name` is a temporary file of a save of `base`: "." base ".tmp"
// and six letters or digits (file_locks.cpp).
bool temporary_of(const std::string& name, const std::string& base);

// The temporary files and second names that a pair save's journal in
// `dir` names there (pair_save.cpp): a journal's files are not stale while
// it is there. False when a journal there cannot be read: then no file is
// known to be free of one.
bool journal_files_in(const std::string& dir, std::vector<std::string>& names);

// The file a replace of disk path `disk` replaces: the file a symbolic link
// names, else the path itself.
std::string replace_target(const std::string& disk);

// Notes errno value `err` as the reason of the failure at hand
// (last_system_error) and returns it.
int failed(int err);

// The steps of a replace, for the pair save (files.cpp). Each returns 0 or
// an errno value (write_all, sync_fd, injected_fault) or a DOS number.
int injected_fault(files_testing::Step step);
int write_all(int fd, const uint8_t* data, size_t size);
int sync_fd(int fd, files_testing::Step step);
int sync_directory(const std::string& dir);
int rename_into_place(RecordFile& file);
int finish_install(RecordFile& file, FileLock* take_over);
void reset_file(RecordFile& file);

// A pair save's journal opened (never through a symbolic link) with an
// exclusive lock on it, or without one on a file system that keeps none;
// -1 when it cannot be opened, or (busy) while another process holds it.
int lock_for_journal(const std::string& disk, bool& busy);

// Clears a pending cut of a pair save (files_testing::reset).
void clear_pair_cut();

// A new descriptor of `disk` holding an exclusive advisory lock on it, or -1
// where the file system has no such locks.
int hold_lock_on(const std::string& disk);

}  // namespace console::files_detail

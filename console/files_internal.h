// Helpers shared by the file layer's sources (files.cpp, file_names.cpp,
// dir_search.cpp). Not for the programs: they use console/files.h.
#pragma once
#include <cstdint>
#include <string>

#include "console/dos_errors.h"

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
void forget_temporary(const std::string& disk);

// Whether another process holds an advisory lock on the regular file at
// disk path `disk` (a lock taken only to look is given back at once).
bool locked_elsewhere(const std::string& disk);

// A new descriptor of `disk` holding an exclusive advisory lock on it, or -1
// where the file system has no such locks.
int hold_lock_on(const std::string& disk);

}  // namespace console::files_detail

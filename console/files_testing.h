// Fault injection for the tests of the file layer: a full disk, a failing
// close or rename cannot be produced on demand on a real file system (and
// root ignores permissions), so the file layer asks these switches first.
// The programs never call them.
#pragma once
#include <string>

namespace console::files_testing {

// The steps of writing a file that can be made to fail.
enum class Step { create_temp, write, fsync, close, rename, sync_directory };

// The next time `step` runs (after `after` runs that succeed) it fails
// with errno value `err` (a failing close still closes the descriptor, as
// close(2) does).
void fail_next(Step step, int err, int after = 0);

// The next `count` write(2) calls are interrupted (EINTR) before writing
// anything / write at most one byte.
void interrupt_next_writes(int count);
void shorten_next_writes(int count);

// While on, every advisory lock is refused as by a file system that keeps
// none (flock failing with ENOLCK).
void refuse_locks(bool on);

// Clears every pending fault.
void reset();

// Keeps a program that is driven by random keys inside one folder: from now
// on changing into a directory outside `directory` fails with "path not
// found", and creating, replacing, renaming or deleting a file outside it
// fails with "access denied". An empty name lifts the limit. Not touched by
// reset(): a fuzzing run sets it once.
void confine_to(const std::string& directory);

}  // namespace console::files_testing

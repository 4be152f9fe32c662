// Fault injection for the tests of the file layer: a full disk, a failing
// close or rename cannot be produced on demand on a real file system (and
// root ignores permissions), so the file layer asks these switches first.
// The programs never call them.
#pragma once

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

}  // namespace console::files_testing

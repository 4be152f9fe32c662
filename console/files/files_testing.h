// Fault injection for the tests of the file layer: a full disk, a failing
// close or rename cannot be produced on demand on a real file system (and
// root ignores permissions), so the file layer asks these switches first.
// The programs never call them.
#pragma once
#include <functional>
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

// take_lock sleeps this long between opening the file and locking it, so
// that a process test can have another process replace the file there.
void pause_before_lock(int milliseconds);

// The points of a pair save (install_pair) at which a test can stop it
// as a killed process stops: from that point on nothing more is done and
// nothing is cleaned up; the save's descriptors are closed (so its locks
// go, as at a process's end) and install_pair returns 162.
enum class PairCut {
    begun,           // both new files whole under temporary names
    old_kept,        // second names of the old files made
    journal_unnamed, // the journal written, not yet under its name
    journal_written, // the journal in place, its folder synced
    first_renamed,   // the first new file in place
    second_renamed,  // the second new file in place
    renames_synced,  // the folders synced
    old_dropped,     // the old files' second names removed
    journal_removed, // the journal removed: the save is over
};
constexpr int pair_cut_count = 9;
// The next pair save stops at `point`. With `at_cut`, that is called
// there instead (a process test's seam that kills the process).
void cut_pair_save_at(PairCut point, void (*at_cut)() = nullptr);

// Called before every fsync of a file or a folder (a slow disk: a test
// looks there at what the screen shows while the program waits on it).
// Stays until reset() or an empty function.
void on_sync(std::function<void()> hook);

// Clears every pending fault and the sync hook.
void reset();

// Keeps a program that is driven by random keys inside one folder: from now
// on changing into a directory outside `directory` fails with "path not
// found", and creating, replacing, renaming or deleting a file outside it
// fails with "access denied". An empty name lifts the limit. Not touched by
// reset(): a fuzzing run sets it once.
void confine_to(const std::string& directory);

}  // namespace console::files_testing

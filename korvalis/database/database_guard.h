// One writer per database, and no save over what changed on disk.
//
// While a database is loaded (or created), korvalis holds an advisory lock
// on its data file; the lock follows the file through every save, and is
// given up when another database is loaded or created, when a load fails,
// and at the exit. A second korvalis that loads a database held so is
// refused: nothing of it is loaded. The identities of both files are
// remembered at the load and after every save of them, so that a save over
// a file changed on disk since (by a program that takes no lock, or on a
// file system without locks) asks first.
#pragma once
#include <string>

#include "console/files/file_locks.h"

namespace DatabaseGuard {

// The lock on the data file of the database in memory (fd -1: none).
extern console::FileLock lock;

// Takes the lock on Database::data_file_name before it is read. False when
// another process holds it; a file system without locks, or a file that is
// not there (the read then reports it), does not refuse.
bool take_for_load();
// The database in memory is given up or replaced: its lock goes.
void release();
// The identities of Database::data_file_name and form_file_name now, as
// the files the database in memory was read from or written to.
void remember_files();
void remember_data_file();
void remember_form_file();

// Whether `name` is one of the database's own files (by name, or by the
// file it leads to).
bool own_data_file(const std::string& name);
bool own_form_file(const std::string& name);

// Asks what must be asked before the database's own or another file is
// replaced, and says why not when it may not be: another process holds the
// data file ("másik program használja"); or one of the database's own
// files changed on disk since it was read or written, and the user answered
// N to the question. An empty form_name checks the data file alone, an
// empty data_name the form file alone. True when the write may go ahead.
bool may_write(const std::string& data_name, const std::string& form_name);

// Whether another korvalis holds the database whose data file this is
// (deleting it is then refused).
bool held_elsewhere(const std::string& data_name);

}  // namespace DatabaseGuard

// SQLite through libsqlite3: a database exported as an SQLite file (its
// table of rows and the korvalis_layout table that rebuilds the form file),
// and a table of an SQLite file read for an import. Files on disk are
// opened by SQLite itself (the output's temporary file of the console file
// layer, an input read-only where it lies); standard input and output go
// through memory.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "korvalis_data/table_builder.h"

namespace korvalis_data {

// The database in the model as an SQLite file, handed to `sink` as bytes
// (SQLite's own image of the file, not a copy). Column names are the ones
// the SQL script uses (sql_names.h).
void sqlite_of_database(bool keep_blanks, const std::function<void(std::string_view)>& sink);

// The same file written by SQLite into the empty file at `disk_path` (a
// temporary file that the caller flushes and puts in place).
void write_sqlite_file(bool keep_blanks, const std::string& disk_path);

// The rows of one table of an SQLite file, in rowid order where it has one,
// fed to `builder` (its column names as the heading row).
// `table` empty: the table korvalis_layout names, else the only table.
// `layout` is filled when the file has a korvalis_layout for that table.
// SQLite works on the input's bytes in place (the WAL mark of the header
// is changed there).
void read_sqlite(std::string& bytes, const std::string& shown, const std::string& table,
                 TableBuilder& builder, SavedLayout& layout);

// The same from a file on disk, opened read-only where it lies and never
// written (a file in write-ahead-log mode is read as it stands).
void read_sqlite_file(const std::string& disk_path, const std::string& shown, const std::string& table,
                      TableBuilder& builder, SavedLayout& layout);

}  // namespace korvalis_data

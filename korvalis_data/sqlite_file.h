// SQLite through libsqlite3: a database exported as an SQLite file (its
// table of rows and the korvalis_layout table that rebuilds the form file),
// and a table of an SQLite file read for an import. The file's bytes pass
// through the console file layer; SQLite works on them in memory.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "korvalis_data/table.h"

namespace korvalis_data {

// The database in the model as an SQLite file, handed to `sink` as bytes
// (SQLite's own image of the file, not a copy). Column names are the ones
// the SQL script uses (sql_names.h).
void sqlite_of_database(bool keep_blanks, const std::function<void(std::string_view)>& sink);

// The rows of one table of an SQLite file, in rowid order where it has one.
// `table` empty: the table korvalis_layout names, else the only table.
// `layout` is filled when the file has a korvalis_layout for that table.
// SQLite works on the input's bytes in place (the WAL mark of the header
// is changed there).
Table read_sqlite(std::string& bytes, const std::string& shown, const std::string& table,
                  size_t max_rows, SavedLayout& layout);

}  // namespace korvalis_data

// SQLite through libsqlite3: a database exported as an SQLite file (its
// table of rows and the korvalis_layout table that rebuilds the form file),
// and a table of an SQLite file read for an import. The file's bytes pass
// through the console file layer; SQLite works on them in memory.
#pragma once
#include <string>

#include "korvalis_data/table.h"

namespace korvalis_data {

// The database in the model as the bytes of an SQLite file. Column names
// are the ones the SQL script uses (sql_names.h).
std::string sqlite_bytes_of_database(bool keep_blanks);

// The rows of one table of an SQLite file, in rowid order where it has one.
// `table` empty: the table korvalis_layout names, else the only table.
// `layout` is filled when the file has a korvalis_layout for that table.
Table read_sqlite(const std::string& bytes, const std::string& shown, const std::string& table,
                  size_t max_rows, SavedLayout& layout);

}  // namespace korvalis_data

// An SQLite input is a file from anywhere: its schema can hold generated
// columns, defaults and views whose expressions run when it is read (a
// printf that makes a string of 900 million bytes, a nest of replace()
// calls), and its pages can be damaged on purpose. It is read the way
// SQLite advises for a database of unknown origin: defensive, the schema
// trusted with nothing, limits on lengths and columns cut down to what a
// korvalis table can hold, SQLite's memory capped, and every statement
// stopped after a bounded amount of work.
#pragma once
#include <string>

struct sqlite3;

namespace korvalis_data {

// Sets the connection's guards; call before its first statement.
void guard_untrusted_input(sqlite3* db);

// SQLite's own memory, capped while an input is read (process-wide: the
// cap goes when this goes).
class SqliteMemoryCap {
public:
    SqliteMemoryCap();
    ~SqliteMemoryCap();
    SqliteMemoryCap(const SqliteMemoryCap&) = delete;
    SqliteMemoryCap& operator=(const SqliteMemoryCap&) = delete;

private:
    long long before_;
};

// Refused when a table has a column that SQLite computes as it reads it (a
// virtual generated column): its expression would run for every row, in
// the check of the file too, and one that fails gives an empty value, not
// an error. Call before anything reads the rows.
void refuse_computed_columns(sqlite3* db, const std::string& shown);

// Why a statement on the input failed, in words a user can act on where a
// guard stopped it (a value too long, too much work, the memory cap), else
// SQLite's own message.
std::string sqlite_input_fault(sqlite3* db, int result);

}  // namespace korvalis_data

// The guards of an SQLite input.
#include "korvalis_data/sqlite_guard.h"

#include <sqlite3.h>

#include <chrono>

#include "console/text/translation.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

namespace {

// A korvalis value is at most 80 characters (4 bytes each at most in
// UTF-8); --truncate cuts longer ones, so a value some way past that is
// still read, but none of the sizes an expression can blow up to.
constexpr int longest_value = 64 * 1024;
// At most 9 fields, chosen with --columns from a wider table.
constexpr int most_columns = 256;
// The statements are the reader's own; the schema's CREATE statements are
// parsed under this limit too.
constexpr int longest_statement = 256 * 1024;
constexpr sqlite3_int64 memory_cap = 128 * 1024 * 1024;
// Reading 5000 rows of a table takes a few million steps of SQLite's
// machine; the check of a damaged file is one step a page. Past these a
// read is not one a korvalis table can need.
constexpr int steps_between_checks = 1000;
constexpr long long most_checks = 100000;  // 100 million steps
constexpr auto longest_read = std::chrono::seconds(5);

struct Budget {
    long long checks = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool spent = false;
};

int on_progress(void* data) {
    auto* budget = static_cast<Budget*>(data);
    if (++budget->checks > most_checks || std::chrono::steady_clock::now() - budget->start > longest_read)
        budget->spent = true;
    return budget->spent ? 1 : 0;
}

// One budget per process: a command reads one input.
Budget& budget_of_process() {
    static Budget budget;
    return budget;
}

}  // namespace

void guard_untrusted_input(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, longest_value);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, most_columns);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, longest_statement);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    // The check of the file would run the schema's CHECK expressions on
    // every row: nothing is written, so they have nothing to guard.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    Budget& budget = budget_of_process();
    budget = Budget();
    sqlite3_progress_handler(db, steps_between_checks, on_progress, &budget);
}

SqliteMemoryCap::SqliteMemoryCap() : before_(sqlite3_hard_heap_limit64(-1)) { sqlite3_hard_heap_limit64(memory_cap); }
SqliteMemoryCap::~SqliteMemoryCap() { sqlite3_hard_heap_limit64(before_); }

void refuse_computed_columns(sqlite3* db, const std::string& shown) {
    sqlite3_stmt* s = nullptr;
    // hidden 2: a virtual generated column (3, a stored one, is read as it
    // was stored).
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name FROM sqlite_schema AS m JOIN pragma_table_xinfo(m.name) AS p "
                           "WHERE m.type = 'table' AND p.hidden = 2 LIMIT 1",
                           -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return;  // the check of the file says what is wrong with it
    }
    std::string table, column;
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr && sqlite3_column_text(s, 1) != nullptr) {
        table = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        column = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    }
    sqlite3_finalize(s);
    if (!column.empty())
        throw Refusal(console::format_text(_("%s: table %s: column %s is computed as it is read (a generated column); "
                                             "korvalis-data takes stored values only"),
                                           shown.c_str(), table.c_str(), column.c_str()));
}

std::string sqlite_input_fault(sqlite3* db, int result) {
    switch (result & 0xFF) {
    case SQLITE_TOOBIG:
        return console::format_text(_("a value longer than %d bytes, far more than a korvalis field holds"), longest_value);
    case SQLITE_INTERRUPT:
        if (budget_of_process().spent) return _("reading it takes far more work than any korvalis table needs");
        break;
    case SQLITE_NOMEM:
        return _("reading it takes far more memory than any korvalis table needs");
    default: break;
    }
    return sqlite3_errmsg(db);
}

}  // namespace korvalis_data

// SQLite files of export and import: written into the output's temporary
// file (or built in memory for standard output), read where they lie (or
// from memory for standard input).
#include "korvalis_data/sqlite_file.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/files_access.h"
#include "korvalis_data/sql_names.h"
#include "korvalis_data/sqlite_guard.h"

namespace korvalis_data {

namespace {

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string utf8_of(std::string_view code_page) {
    std::string out;
    append_utf8_of(out, code_page);
    return out;
}

const char layout_schema[] =
    "CREATE TABLE korvalis_layout ("
    "field INTEGER PRIMARY KEY, length INTEGER NOT NULL, heading TEXT NOT NULL, column_name TEXT, "
    "identifier TEXT NOT NULL, header TEXT NOT NULL, field_count INTEGER NOT NULL, table_name TEXT NOT NULL)";

// Why a write into the file at `disk_path` failed where SQLite kept no
// errno (a write cut short at the file size limit counts as a full disk to
// it, and later calls overwrite errno): the file at the limit, or the disk
// full; else 0.
int failed_write_reason(const std::string& disk_path) {
    if (disk_path.empty()) return 0;
    struct stat st {};
    if (::stat(disk_path.c_str(), &st) != 0) return 0;
    // SQLite writes whole pages: a file within a few of the limit met it.
    constexpr off_t pages = 64 * 1024;
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(st.st_size) + pages >= limit.rlim_cur)
        return EFBIG;
    struct statvfs fs {};
    if (::statvfs(disk_path.c_str(), &fs) == 0 && static_cast<off_t>(fs.f_bavail * fs.f_frsize) < pages) return ENOSPC;
    return 0;
}

// The tables of the export, written into an open, empty database (the file
// at `disk_path`, or one in memory).
void fill_export(Connection& c, bool keep_blanks, const std::string& disk_path = std::string()) {
    auto fail = [&](const char* what) -> void {
        // The system's own reason where SQLite met one (a full disk, the
        // file size limit): that reason alone, not SQLite's "disk I/O error".
        const int code = sqlite3_errcode(c.db) & 0xFF;
        if (code == SQLITE_IOERR || code == SQLITE_FULL) {
            int err = sqlite3_system_errno(c.db);
            if (err == 0) err = failed_write_reason(disk_path);
            if (err != 0) throw Refusal(system_error_text(err));
        }
        throw Refusal(std::string("SQLite: ") + what + ": " + sqlite3_errmsg(c.db));
    };
    // A small page cache: the pages go out as they fill, not held twice.
    if (sqlite3_exec(c.db, "PRAGMA cache_size = 8", nullptr, nullptr, nullptr) != SQLITE_OK) fail("cache size");
    const int fields = Database::layout.field_count;
    const std::vector<std::string> columns = sql_column_names();
    const std::string table = sql_table_name();
    std::string create = "CREATE TABLE " + quoted_identifier(table) + " (";
    std::string insert = "INSERT INTO " + quoted_identifier(table) + " VALUES (";
    for (int f = 1; f <= fields; ++f) {
        create += (f > 1 ? ", " : "") + quoted_identifier(columns[f - 1]) + " TEXT";
        insert += f > 1 ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    if (sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) fail("begin");
    if (sqlite3_exec(c.db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail("create table");
    if (sqlite3_exec(c.db, layout_schema, nullptr, nullptr, nullptr) != SQLITE_OK) fail("create korvalis_layout");

    Statement rows;
    if (sqlite3_prepare_v2(c.db, insert.c_str(), -1, &rows.stmt, nullptr) != SQLITE_OK) fail("insert");
    std::vector<std::string> values(fields);
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        for (int f = 1; f <= fields; ++f) {
            const std::string text = Database::rows[r].field_text(f);
            values[f - 1].clear();
            append_utf8_of(values[f - 1], keep_blanks ? std::string_view(text) : trimmed(text));
            sqlite3_bind_text(rows.stmt, f, values[f - 1].data(), static_cast<int>(values[f - 1].size()),
                              SQLITE_STATIC);
        }
        if (sqlite3_step(rows.stmt) != SQLITE_DONE) fail("insert");
        sqlite3_reset(rows.stmt);
    }

    Statement layout;
    if (sqlite3_prepare_v2(c.db, "INSERT INTO korvalis_layout VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &layout.stmt,
                           nullptr) != SQLITE_OK)
        fail("insert into korvalis_layout");
    const std::string identifier = utf8_of(Database::identifier);
    const std::string header = utf8_of(Database::header);
    for (int f = 1; f <= max_fields; ++f) {
        const std::string heading = utf8_of(Database::layout.headings[f]);
        sqlite3_bind_int(layout.stmt, 1, f);
        sqlite3_bind_int(layout.stmt, 2, Database::layout.lengths[f]);
        sqlite3_bind_text(layout.stmt, 3, heading.data(), static_cast<int>(heading.size()), SQLITE_STATIC);
        if (f <= fields)
            sqlite3_bind_text(layout.stmt, 4, columns[f - 1].data(), static_cast<int>(columns[f - 1].size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_null(layout.stmt, 4);
        sqlite3_bind_text(layout.stmt, 5, identifier.data(), static_cast<int>(identifier.size()), SQLITE_STATIC);
        sqlite3_bind_text(layout.stmt, 6, header.data(), static_cast<int>(header.size()), SQLITE_STATIC);
        sqlite3_bind_int(layout.stmt, 7, fields);
        sqlite3_bind_text(layout.stmt, 8, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
        if (sqlite3_step(layout.stmt) != SQLITE_DONE) fail("insert into korvalis_layout");
        sqlite3_reset(layout.stmt);
    }
    if (sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("commit");
}

}  // namespace

void sqlite_of_database(bool keep_blanks, const std::function<void(std::string_view)>& sink) {
    Connection c;
    // An in-memory file of the memdb VFS: its image is the finished file.
    if (sqlite3_open_v2("file:korvalis_export?vfs=memdb", &c.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        throw Refusal(std::string("SQLite: cannot open a database in memory: ") + sqlite3_errmsg(c.db));
    fill_export(c, keep_blanks);
    sqlite3_int64 size = 0;
    const unsigned char* image = sqlite3_serialize(c.db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (image == nullptr) throw Refusal(std::string("SQLite: serialize: ") + sqlite3_errmsg(c.db));
    sink(std::string_view(reinterpret_cast<const char*>(image), static_cast<size_t>(size)));
}

void write_sqlite_file(bool keep_blanks, const std::string& disk_path) {
    Connection c;
    if (sqlite3_open_v2(disk_path.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw Refusal(std::string("SQLite: cannot open the new file: ") + sqlite3_errmsg(c.db));
    // The file is new, private and put in place only when whole (the
    // caller flushes it and renames it over the target): no journal, no
    // flushes of SQLite's own, no lock that another process could want.
    for (const char* pragma : {"PRAGMA locking_mode = EXCLUSIVE", "PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF"})
        if (sqlite3_exec(c.db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Refusal(std::string("SQLite: ") + pragma + ": " + sqlite3_errmsg(c.db));
    fill_export(c, keep_blanks, disk_path);
    if (sqlite3_close(c.db) != SQLITE_OK) throw Refusal(std::string("SQLite: close: ") + sqlite3_errmsg(c.db));
    c.db = nullptr;
}

namespace {

bool same_name(const std::string& a, const std::string& b) { return sqlite3_stricmp(a.c_str(), b.c_str()) == 0; }

void read_layout(sqlite3* db, const std::string& shown, SavedLayout& layout) {
    Statement s;
    if (sqlite3_prepare_v2(db, "SELECT field, length, heading, header, field_count FROM korvalis_layout ORDER BY field",
                           -1, &s.stmt, nullptr) != SQLITE_OK)
        throw Refusal(console::format_text(_("%s: korvalis_layout is not as export writes it: %s"), shown.c_str(),
                                           sqlite3_errmsg(db)));
    bool first = true;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        const int field = sqlite3_column_int(s.stmt, 0);
        const int length = sqlite3_column_int(s.stmt, 1);
        const auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(s.stmt, i);
            return t == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(t));
        };
        const int count = sqlite3_column_int(s.stmt, 4);
        if (field < 1 || field > max_fields || length < 0 || length > row_width || count < 1 || count > max_fields)
            throw Refusal(console::format_text(_("%s: korvalis_layout, field %d: a field number, length or count out of range"),
                                               shown.c_str(), static_cast<int>(field)));
        if (first) {
            layout.header = text(3);
            layout.field_count = count;
            first = false;
        }
        layout.lengths[field] = length;
        layout.headings[field] = text(2);
    }
    layout.present = !first;
}

// SQLite trusts a page's cell offsets when it reads a row: a damaged offset
// is masked into the page, and the cell found there can run past the page
// into the page cache's own memory, so a damaged file can read as rows whose
// values depend on what that memory held (one answer in one process, another
// in the next). Each page's cells are checked as the page is read, and the
// whole file is checked before any of it is taken, so that a damaged file
// is refused every time, whatever the pages that a query happens to touch.
void refuse_damaged(sqlite3* db, const std::string& shown) {
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    Statement s;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &s.stmt, nullptr) != SQLITE_OK)
        throw Refusal(console::format_text(_("%s: not an SQLite database (%s)"), shown.c_str(), sqlite3_errmsg(db)));
    const int rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW)
        throw Refusal(console::format_text(_("%s: not an SQLite database (%s)"), shown.c_str(), sqlite_input_fault(db, rc).c_str()));
    const unsigned char* t = sqlite3_column_text(s.stmt, 0);
    std::string fault = t == nullptr ? std::string() : reinterpret_cast<const char*>(t);
    if (fault == "ok") return;
    // The first fault named, without the "*** in database main ***" line.
    const size_t line_end = fault.find('\n');
    if (fault.rfind("*** ", 0) == 0 && line_end != std::string::npos) fault.erase(0, line_end + 1);
    fault.erase(std::min(fault.find('\n'), fault.size()));
    throw Refusal(console::format_text(_("%s: a damaged SQLite file (%s)"), shown.c_str(), fault.c_str()));
}

// "file:" URI of a disk path: every byte but ASCII letters, digits, the
// slashes and -._~ percent-encoded, so that no name can add a parameter.
// An absolute path follows an empty authority ("file:///..."), so that one
// that starts with two slashes is not read as a host.
std::string file_uri(const std::string& disk_path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = !disk_path.empty() && disk_path[0] == '/' ? "file://" : "file:";
    for (const char ch : disk_path) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || ch == '/' ||
            ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            uri.push_back(ch);
        } else {
            uri.push_back('%');
            uri.push_back(hex[b >> 4]);
            uri.push_back(hex[b & 15]);
        }
    }
    return uri;
}

void read_open_sqlite(Connection& c, const std::string& shown, const std::string& wanted, TableBuilder& out,
                      SavedLayout& layout) {
    guard_untrusted_input(c.db);
    const SqliteMemoryCap cap;
    sqlite3_exec(c.db, "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
    refuse_computed_columns(c.db, shown);
    refuse_damaged(c.db, shown);

    std::vector<std::string> tables;
    {
        Statement s;
        if (sqlite3_prepare_v2(c.db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                               -1, &s.stmt, nullptr) != SQLITE_OK)
            throw Refusal(console::format_text(_("%s: not an SQLite database (%s)"), shown.c_str(), sqlite3_errmsg(c.db)));
        int rc;
        while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
        if (rc != SQLITE_DONE) throw Refusal(console::format_text(_("%s: not an SQLite database (%s)"), shown.c_str(), sqlite3_errmsg(c.db)));
    }
    bool has_layout = false;
    std::vector<std::string> data_tables;
    for (const std::string& t : tables) {
        if (same_name(t, "korvalis_layout")) has_layout = true;
        else data_tables.push_back(t);
    }
    std::string layout_table;
    if (has_layout) {
        Statement s;
        if (sqlite3_prepare_v2(c.db, "SELECT table_name FROM korvalis_layout LIMIT 1", -1, &s.stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s.stmt) == SQLITE_ROW && sqlite3_column_text(s.stmt, 0) != nullptr)
            layout_table = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    }
    std::string table;
    if (!wanted.empty()) {
        for (const std::string& t : tables)
            if (same_name(t, wanted)) table = t;
        if (table.empty()) throw Refusal(console::format_text(_("%s: no table named %s"), shown.c_str(), wanted.c_str()));
    } else if (!layout_table.empty()) {
        for (const std::string& t : data_tables)
            if (same_name(t, layout_table)) table = t;
        if (table.empty()) throw Refusal(console::format_text(_("%s: korvalis_layout names the table %s, which is not there"),
                                                              shown.c_str(), layout_table.c_str()));
    } else if (data_tables.size() == 1) {
        table = data_tables[0];
    } else {
        throw Refusal(data_tables.empty()
                          ? console::format_text(_("%s: holds no table"), shown.c_str())
                          : console::format_text(_("%s: holds %zu tables; name one with --table"), shown.c_str(),
                                                data_tables.size()));
    }
    if (has_layout && same_name(table, layout_table)) read_layout(c.db, shown, layout);

    Statement s;
    const std::string select = "SELECT * FROM " + quoted_identifier(table);
    if (sqlite3_prepare_v2(c.db, (select + " ORDER BY rowid").c_str(), -1, &s.stmt, nullptr) != SQLITE_OK &&
        sqlite3_prepare_v2(c.db, select.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK)
        throw Refusal(shown + ": table " + table + ": " + sqlite_input_fault(c.db, sqlite3_errcode(c.db)));
    const int columns = sqlite3_column_count(s.stmt);
    std::vector<std::string> headings;
    for (int i = 0; i < columns; ++i) {
        headings.emplace_back(sqlite3_column_name(s.stmt, i));
        out.value() += headings.back();
        out.end_value(0, 0);
    }
    out.end_row(0);
    int rc;
    size_t row = 0;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        ++row;
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(s.stmt, i);
            if (type == SQLITE_BLOB)
                out.fault(0, 0, console::format_text(_("row %zu, column %d (%s): a binary value, not text"), row, i + 1,
                                                     headings[static_cast<size_t>(i)].c_str()));
            else if (type != SQLITE_NULL)
                out.value().append(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, i)),
                                   static_cast<size_t>(sqlite3_column_bytes(s.stmt, i)));
            out.end_value(0, 0);
        }
        if (!out.end_row(0)) break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw Refusal(shown + ": table " + table + ": " + sqlite_input_fault(c.db, rc));
}

}  // namespace

void read_sqlite(std::string& bytes, const std::string& shown, const std::string& wanted, TableBuilder& builder,
                 SavedLayout& layout) {
    Connection c;
    if (sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw Refusal("SQLite: cannot open a database in memory");
    // SQLite reads the file's bytes where they are (read-only, so it never
    // writes into them); the connection ends before the caller frees them.
    auto* image = reinterpret_cast<unsigned char*>(bytes.data());
    // A file in write-ahead-log mode reads as an ordinary one in memory
    // (a log beside it that was never checkpointed is not read).
    if (bytes.size() >= 100 && image[18] == 2 && image[19] == 2) image[18] = image[19] = 1;
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(c.db, "main", image, size, size, SQLITE_DESERIALIZE_READONLY) != SQLITE_OK)
        throw Refusal(shown + ": not an SQLite database");
    read_open_sqlite(c, shown, wanted, builder, layout);
}

void read_sqlite_file(const std::string& disk_path, const std::string& shown, const std::string& wanted,
                      TableBuilder& builder, SavedLayout& layout) {
    Connection c;
    // Immutable: read where it is, with no lock, no journal rolled back
    // and no log beside it read or made, so that reading never writes
    // anything and reads a file in write-ahead-log mode as it stands, as
    // the in-memory reading does.
    if (sqlite3_open_v2((file_uri(disk_path) + "?immutable=1").c_str(), &c.db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        throw Refusal(console::format_text(_("%s: not an SQLite database (%s)"), shown.c_str(), sqlite3_errmsg(c.db)));
    read_open_sqlite(c, shown, wanted, builder, layout);
}

}  // namespace korvalis_data

// import: a table from CSV, TSV, JSON Lines or SQLite into a new database
// pair, refused as a whole (nothing written) when anything does not fit.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/file_locks.h"
#include "console/files.h"
#include "console/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/files_access.h"
#include "korvalis_data/sqlite_file.h"
#include "korvalis_data/text_readers.h"

namespace korvalis_data {

namespace {

struct Place {
    const std::string& shown;
    const Table& table;
    // "row R (line L), column C (heading)"
    std::string operator()(size_t row, size_t column) const {
        std::string s = shown + ": row " + std::to_string(row + 1);
        if (table.lines_meaningful) s += " (line " + std::to_string(table.lines[row]) + ")";
        s += ", column " + std::to_string(column + 1);
        if (column < table.headings.size() && !table.headings[column].empty())
            s += " (" + table.headings[column] + ")";
        return s;
    }
    std::string heading(size_t column) const {
        return shown + ": heading row, column " + std::to_string(column + 1);
    }
};

Table read_table(const Options& o, Format format, const std::string& shown, SavedLayout& layout) {
    // An SQLite file is opened where it lies; everything else is read whole.
    if (format == Format::sqlite) {
        const std::string in_place = input_in_place(o.input);
        if (!in_place.empty()) return read_sqlite_file(in_place, shown, o.table, max_rows, layout);
    }
    std::string bytes = read_input(o.input);
    switch (format) {
    case Format::tsv: return read_tsv(bytes, shown, max_rows);
    case Format::jsonl: return read_jsonl(bytes, shown, max_rows);
    case Format::sqlite: return read_sqlite(bytes, shown, o.table, max_rows, layout);
    default: return read_csv(bytes, shown, max_rows);
    }
}

// Writes the database in the model as the new pair, whole or not at all
// (korvalis's own pair save). A database that a korvalis process has open
// (it holds the lock on the data file) is not replaced under it.
void write_pair(const NewDatabase& db, bool existed) {
    console::FileLock lock;
    if (existed && console::take_lock(lock, db.names.data) == console::LockOutcome::busy)
        throw Refusal(db.names.shown + ": korvalis has this database open; close it there first");
    const int err = DatabaseFiles::write_pair_attempt(db.names.data, db.names.form, existed ? &lock : nullptr);
    console::release_lock(lock);
    if (err != 0) {
        const std::string& failed =
            DatabaseFiles::failed_file_name.empty() ? db.names.data : DatabaseFiles::failed_file_name;
        throw Refusal(console::cp437_to_utf8(failed) + ": " + file_error_text(err));
    }
}

}  // namespace

int import_command(const Options& o) {
    const NewDatabase db = new_database(o.output);
    settle_cut_off_save(db.names);
    Format format = o.format != Format::none ? o.format : format_of_name(o.input);
    if (format == Format::none) format = Format::csv;
    if (format == Format::sql)
        throw UsageError("an SQL script is not imported: load it into sqlite3 and import that file");
    if (!o.table.empty() && format != Format::sqlite) throw UsageError("--table belongs to an SQLite input");

    const bool existed = DatabaseFiles::file_exists(db.names.data) || DatabaseFiles::file_exists(db.names.form);
    if (existed && !o.force)
        throw Refusal(db.names.shown + ": the database exists; --force replaces it");

    const std::string shown = shown_input(o.input);
    SavedLayout layout;
    Table table = read_table(o, format, shown, layout);
    const Place place{shown, table};
    const size_t columns = table.columns();
    const size_t rows = table.rows();

    if (columns > max_fields)
        throw Refusal(place.heading(max_fields) + ": more than " + std::to_string(max_fields) +
                      " columns; a korvalis database has at most 9 fields");
    if (rows > static_cast<size_t>(max_rows))
        throw Refusal(shown + ": row " + std::to_string(rows) +
                      (table.lines_meaningful ? " (line " + std::to_string(table.lines[rows - 1]) + ")" : "") +
                      ": more than " + std::to_string(max_rows) + " rows; a korvalis database holds at most " +
                      std::to_string(max_rows));

    size_t replaced = 0;
    std::string bad;
    std::vector<std::string> headings;  // in the code page; the table keeps the UTF-8 ones for messages
    for (size_t c = 0; c < columns; ++c) {
        std::string h;
        if (!to_code_page(table.headings[c], h, o.replace_unknown, replaced, bad))
            throw Refusal(place.heading(c) + ": the heading holds " + bad + "; --replace-unknown puts ? for it");
        if (h.size() > 80) throw Refusal(place.heading(c) + ": a heading is at most 80 characters");
        headings.push_back(h);
    }
    // The cells become code page text where they lie: a character is one
    // byte in the code page and one to four in UTF-8 (a byte that is not
    // UTF-8 becomes one ? at most), so each cell fits in the room its UTF-8
    // took and the table is not held twice.
    {
        size_t write = 0;
        uint32_t begin = 0;
        std::string converted;
        for (size_t i = 0; i < table.ends.size(); ++i) {
            const std::string_view utf8 = std::string_view(table.text).substr(begin, table.ends[i] - begin);
            converted.clear();
            if (!to_code_page(utf8, converted, o.replace_unknown, replaced, bad))
                throw Refusal(place(i / columns, i % columns) + ": the value holds " + bad +
                              "; --replace-unknown puts ? for it");
            if (converted.size() > utf8.size()) throw Refusal("a value grew in the code page");  // cannot happen
            begin = table.ends[i];
            std::memmove(&table.text[write], converted.data(), converted.size());
            write += converted.size();
            table.ends[i] = static_cast<uint32_t>(write);
        }
        table.text.resize(write);
    }

    // Field lengths: given, or the layout of an exported SQLite file, or
    // the longest value or heading of each column.
    std::vector<int> widths;
    if (!o.widths.empty()) {
        if (o.widths.size() != columns)
            throw Refusal(shown + ": --widths gives " + std::to_string(o.widths.size()) + " lengths, the input has " +
                          std::to_string(columns) + " columns");
        widths = o.widths;
    } else if (layout.present) {
        if (static_cast<size_t>(layout.field_count) != columns)
            throw Refusal(shown + ": korvalis_layout gives " + std::to_string(layout.field_count) +
                          " fields, the table has " + std::to_string(columns) + " columns");
        for (size_t c = 0; c < columns; ++c) widths.push_back(layout.lengths[c + 1]);
    } else {
        widths.assign(columns, 1);
        for (size_t c = 0; c < columns; ++c)
            widths[c] = std::max<int>(widths[c], static_cast<int>(headings[c].size()));
        for (size_t r = 0; r < rows; ++r)
            for (size_t c = 0; c < columns; ++c)
                widths[c] = std::max<int>(widths[c], static_cast<int>(table.cell(r, c).size()));
    }
    int reach = 0;
    for (size_t c = 0; c < columns; ++c) {
        if (widths[c] < 1 || widths[c] > row_width)
            throw Refusal(place.heading(c) + ": a field length of " + std::to_string(widths[c]) + " (1 to 80)");
        reach += widths[c] + (c + 1 < columns ? 1 : 0);
        if (reach > row_width)
            throw Refusal(place.heading(c) + ": the fields and their separators reach column " +
                          std::to_string(reach) + ", past the 80 of a row");
    }
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const size_t n = table.cell(r, c).size();
            if (n > static_cast<size_t>(widths[c]))
                throw Refusal(place(r, c) + ": a value of " + std::to_string(n) + " characters, the field holds " +
                              std::to_string(widths[c]));
        }

    std::string header;
    if (o.header_given || layout.present) {
        const std::string& given = o.header_given ? o.header : layout.header;
        if (!to_code_page(given, header, o.replace_unknown, replaced, bad))
            throw Refusal(std::string(o.header_given ? "--header" : shown + ": korvalis_layout header") + " holds " +
                          bad + "; --replace-unknown puts ? for it");
        if (header.size() > 80) throw Refusal("the header is at most 80 characters");
    }

    // The database in the model, written by korvalis's own writers.
    Database::clear_rows();
    Database::reset();
    Database::identifier = db.identifier;
    Database::header = header;
    FieldLayout& fl = Database::layout;
    fl.field_count = static_cast<uint8_t>(columns);
    for (size_t c = 0; c < columns; ++c) {
        fl.lengths[c + 1] = static_cast<uint8_t>(widths[c]);
        fl.headings[c + 1] = headings[c];
    }
    if (layout.present) {
        // The fields past the count keep what the exported form file held.
        for (int i = 1; i <= max_fields; ++i) {
            std::string h;
            size_t ignored = 0;
            to_code_page(layout.headings[i], h, true, ignored, bad);
            if (h.size() > 80) h.resize(80);
            fl.headings[i] = h;
            if (i > static_cast<int>(columns)) fl.lengths[i] = static_cast<uint8_t>(std::min(std::max(layout.lengths[i], 0), 80));
        }
    }
    fl.compute_starts();
    const Row blank = Database::blank_row();
    for (size_t r = 0; r < rows; ++r) {
        if (!Database::can_add_row()) throw Refusal("out of memory");
        const int32_t n = static_cast<int32_t>(r + 1);
        Database::allocate_row(n);
        Database::work_row = blank;
        for (size_t c = 0; c < columns; ++c) {
            const std::string_view v = table.cell(r, c);
            std::memcpy(Database::work_row.chars + fl.starts[c + 1] - 1, v.data(), v.size());
        }
        Database::store_work_row(n);
        Database::row_count = n;
    }
    Database::first_row = 1;
    table = Table();  // the rows are in the model now
    write_pair(db, existed);
    std::fprintf(stderr, "korvalis-data: %zu rows, %zu fields from %s (%s) into %s and %s", rows, columns,
                 shown.c_str(), format_name(format), db.names.shown.c_str(),
                 console::cp437_to_utf8(db.names.form).c_str());
    if (replaced > 0) std::fprintf(stderr, "; %zu characters the code page lacks replaced by ?", replaced);
    std::fputs("\n", stderr);
    return 0;
}

}  // namespace korvalis_data

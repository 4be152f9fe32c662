// import: a table from CSV, TSV, JSON, JSON Lines or SQLite into a new
// database pair, or added to an existing one (--append); refused as a whole
// (nothing written) while anything does not fit. One step a function:
// the format, the table read (values into the code page as they come), its
// shape, the headings, the field lengths, the header, the model, the pair.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/files/file_locks.h"
#include "console/files/files.h"
#include "console/text/glyphs.h"
#include "console/text/message_text.h"
#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/dbf_file.h"
#include "korvalis_data/encoded_text.h"
#include "korvalis_data/faults.h"
#include "korvalis_data/files_access.h"
#include "korvalis_data/lock_holder.h"
#include "korvalis_data/sqlite_file.h"
#include "korvalis_data/text_readers.h"
#include "korvalis_data/workbook_files.h"

namespace korvalis_data {

namespace {


// An explicit -f wins over the name's extension; the checks after it refuse options that the
// chosen format does not read.
Format input_format(const Options& o) {
    Format format = o.format != Format::none ? o.format : format_of_name(o.input);
    // Standard input has no extension to go by, so "-" without -f is read as CSV.
    if (format == Format::none && o.input == "-") format = Format::csv;
    if (format == Format::none)
        throw Refusal(console::format_text(_("%s: an unknown extension; name the format with -f (%s)"), o.input.c_str(),
                                           format_words(true).c_str()));
    if (format == Format::sql)
        throw UsageError(_("an SQL script is not imported: load it into sqlite3 and import that file"));
    if (!o.table.empty() && format != Format::sqlite) throw UsageError(_("--table belongs to an SQLite input"));
    // Only these formats have a heading row to skip or replace.
    if ((o.no_header || !o.headings.empty()) && format != Format::csv && format != Format::tsv &&
        format != Format::xlsx && format != Format::ods)
        throw UsageError(_("--no-header and --headings belong to a CSV, TSV, xlsx or ods input"));
    if (!o.sheet.empty() && format != Format::xlsx && format != Format::ods)
        throw UsageError(_("--sheet belongs to an xlsx or ods input"));
    if (o.delimiter != 0 && format != Format::csv) throw UsageError(_("--delimiter belongs to CSV"));
    if (o.append && o.force) throw UsageError(_("--append and --force do not go together"));
    if (o.encoding != nullptr && (format == Format::sqlite || format == Format::xlsx || format == Format::ods))
        throw UsageError(_("--encoding belongs to a text input"));
    if (o.comment != 0 && format != Format::csv && format != Format::tsv)
        throw UsageError(_("--comment belongs to a CSV or TSV input"));
    if (!o.key.empty() && format != Format::json) throw UsageError(_("--key belongs to a JSON input"));
    return format;
}

// What the read brings besides the rows: an SQLite file's saved layout, the separator used, and
// the JSON member name, all for later steps and the closing message.
struct Read {
    Table table;
    SavedLayout layout;
    // Stays 0 for formats without a separator; only a CSV read's separator is named in the
    // message.
    char delimiter = 0;
    std::string json_key;  // the top-level object's member that held the rows
};

Read read_table(const Options& o, Format format, const std::string& shown, ImportRules& rules, Faults& faults) {
    Read r;
    TableBuilder builder(shown, rules, faults);
    // An SQLite file is opened where it lies; everything else is read whole.
    if (format == Format::sqlite) {
        // Empty for standard input or a pipe; such an SQLite input falls through and is read from
        // its bytes below.
        const std::string in_place = input_in_place(o.input);
        if (!in_place.empty()) {
            read_sqlite_file(in_place, shown, o.table, builder, r.layout);
            r.table = builder.finish();
            // Rows of an SQLite table have no input lines, so messages name only the row number.
            r.table.lines_meaningful = false;
            return r;
        }
    }
    std::string bytes = read_input(o.input);
    // The workbooks are UTF-8 inside; a dBase file names its code page.
    if (format != Format::sqlite && format != Format::xlsx && format != Format::ods && format != Format::dbf)
        bytes = utf8_input(std::move(bytes), o.encoding, shown);
    switch (format) {
    case Format::tsv: r.delimiter = read_delimited(bytes, shown, Syntax::tsv, o.delimiter, builder, o.comment); break;
    case Format::jsonl: read_jsonl(bytes, shown, builder); break;
    case Format::json: read_json(bytes, shown, builder, o.key, r.json_key); break;
    case Format::sqlite: read_sqlite(bytes, shown, o.table, builder, r.layout); break;
    case Format::xlsx: read_xlsx(bytes, shown, o.sheet, rules.max_rows, builder); break;
    case Format::ods: read_ods(bytes, shown, o.sheet, rules.max_rows, builder); break;
    case Format::dbf: read_dbf(bytes, shown, o.encoding, builder); break;
    // CSV, and any format not named above, goes through the CSV reader.
    default: r.delimiter = read_delimited(bytes, shown, Syntax::csv, o.delimiter, builder, o.comment); break;
    }
    r.table = builder.finish();
    // SQLite and dBase rows are not text lines, so their line numbers are not shown.
    r.table.lines_meaningful = format != Format::sqlite && format != Format::dbf;
    return r;
}

// At most 9 columns, and the rows within the limit.
void check_shape(const Table& table, const std::string& shown, size_t room) {
    if (table.columns() > static_cast<size_t>(max_fields))
        throw Refusal(console::format_text(
            _("%s: heading row, column %d: more than %d columns; a korvalis database has at most %d fields "
              "(--columns chooses some)"),
            shown.c_str(), max_fields + 1, max_fields, max_fields));
    const size_t rows = table.rows();
    // Room is the rows still free: the whole limit for a new database, less the rows already held
    // when appending.
    if (rows <= room) return;
    // Names the table's last row and, for text inputs, the line that row came from.
    const std::string where =
        table.lines_meaningful
            ? console::format_text(_("%s: row %zu (line %u)"), shown.c_str(), rows, static_cast<unsigned>(table.lines[rows - 1]))
            : console::format_text(_("%s: row %zu"), shown.c_str(), rows);
    // Room equal to the whole limit (a new database, or an empty one appended to) gets the limit
    // message; less room, the count still free.
    if (room == static_cast<size_t>(max_rows))
        throw Refusal(console::format_text(_("%s: more than %d rows; a korvalis database holds at most %d"), where.c_str(),
                                           max_rows, max_rows));
    throw Refusal(console::format_text(_("%s: the database has room for %s; it holds at most %d"), where.c_str(),
                                       counted(room, "more row", "more rows").c_str(), max_rows));
}

std::vector<std::string> code_page_headings(const Table& table, const std::string& shown, Conversion& how,
                                            Faults& faults) {
    std::vector<std::string> headings;
    std::string bad;
    // Faults are gathered, not thrown, so every bad heading is reported at once; each heading is
    // still pushed so indices match the columns.
    for (size_t c = 0; c < table.columns(); ++c) {
        std::string h;
        if (!to_code_page(table.headings[c], h, how, bad))
            faults.add(0, 0, console::format_text(_("heading row, column %zu: the heading holds %s; %s"), c + 1, bad.c_str(),
                                                  replace_hint(how).c_str()));
        // Measured in code page bytes after conversion.
        if (h.size() > 80)
            faults.add(0, 0, console::format_text(_("heading row, column %zu: a heading is at most 80 characters"), c + 1));
        headings.push_back(h);
    }
    (void)shown;
    return headings;
}

// Field lengths: given or known before reading (--widths, --append), the
// layout of an exported SQLite file, or the longest value or heading of
// each column (at most 80 with --truncate). Values over a length found only
// here are cut (--truncate, counted) or faults.
std::vector<int> field_lengths(ImportRules& rules, Table& table, const std::vector<std::string>& headings,
                               const SavedLayout& layout, const std::string& shown, Faults& faults) {
    const size_t columns = table.columns();
    // Lengths known before reading return at once; the cut and fault checks below apply only to
    // lengths found here.
    if (!rules.widths.empty()) return rules.widths;
    std::vector<int> widths;
    if (layout.present) {
        if (static_cast<size_t>(layout.field_count) != columns)
            throw Refusal(console::format_text(_("%s: korvalis_layout gives %d fields, the table has %zu columns"),
                                               shown.c_str(), layout.field_count, columns));
        // Layout lengths are indexed from 1, like the model's fields.
        for (size_t c = 0; c < columns; ++c) widths.push_back(layout.lengths[c + 1]);
    } else {
        // Starting at 1 keeps an all-empty column at a length of 1, which check_reach accepts.
        widths.assign(columns, 1);
        for (size_t c = 0; c < columns; ++c) widths[c] = std::max<int>(widths[c], static_cast<int>(headings[c].size()));
        for (size_t r = 0; r < table.rows(); ++r)
            for (size_t c = 0; c < columns; ++c)
                widths[c] = std::max<int>(widths[c], static_cast<int>(table.cell(r, c).size()));
        if (!rules.truncate) return widths;
        // --truncate: the fields share the row's 80 columns (and a
        // separator between two); the widest are cut to the same length,
        // the narrow ones keep theirs.
        const int room = row_width - static_cast<int>(columns - 1);
        int cap = row_width;
        auto used = [&](int c) {
            int sum = 0;
            for (int w : widths) sum += std::min(w, c);
            return sum;
        };
        while (cap > 1 && used(cap) > room) --cap;
        // What the common length leaves of the row goes to the widest of
        // the cut columns, a character each.
        int left = room - used(cap);
        std::vector<int> cut;
        for (size_t c = 0; c < columns; ++c)
            if (widths[c] > cap) cut.push_back(static_cast<int>(c));
        // The stable sort keeps left-to-right order among cut columns of equal length, so the
        // leftover goes to the leftmost of them first.
        std::stable_sort(cut.begin(), cut.end(), [&](int a, int b) { return widths[a] > widths[b]; });
        for (int& w : widths) w = std::min(w, cap);
        for (size_t k = 0; k < cut.size() && left > 0; ++k, --left) ++widths[cut[k]];
    }
    // Reached also with a layout's lengths; each column's cuts are counted before cut_cells
    // shortens the values.
    if (rules.truncate) {
        for (size_t r = 0; r < table.rows(); ++r)
            for (size_t c = 0; c < columns; ++c)
                if (table.cell(r, c).size() > static_cast<size_t>(widths[c])) rules.count_cut(c);
        rules.truncated += table.cut_cells(widths);
        return widths;
    }
    // Without --truncate each over-long value is a fault, all gathered for one refusal.
    for (size_t r = 0; r < table.rows(); ++r)
        for (size_t c = 0; c < columns; ++c) {
            const size_t n = table.cell(r, c).size();
            if (n > static_cast<size_t>(widths[c]))
                faults.add(0, 0,
                           console::format_text(_("row %zu, column %zu (%s): a value of %zu characters, the field holds %d; "
                                                 "--truncate cuts it"),
                                               r + 1, c + 1, table.headings[c].c_str(), n, widths[c]));
        }
    return widths;
}

// Refuses a length outside 1 to 80, then a row that does not fit: lengths 20, 30, 28 reach
// 20+1+30+1+28 = 80 and pass; one more character anywhere makes 81 and is refused with the list.
void check_reach(const std::vector<int>& widths, const std::string& shown) {
    int reach = 0;
    const size_t columns = widths.size();
    for (size_t c = 0; c < columns; ++c) {
        if (widths[c] < 1 || widths[c] > row_width)
            throw Refusal(console::format_text(widths[c] > row_width
                                                   ? _("%s: heading row, column %zu: a field length of %d (1 to 80); "
                                                       "--truncate cuts values to 80")
                                                   : _("%s: heading row, column %zu: a field length of %d (1 to 80)"),
                                               shown.c_str(), c + 1, widths[c]));
        reach += widths[c] + (c + 1 < columns ? 1 : 0);
    }
    if (reach <= row_width) return;
    std::string list;
    for (size_t c = 0; c < columns; ++c) list += (c > 0 ? "," : "") + std::to_string(widths[c]);
    throw Refusal(console::format_text(_("%s: the fields are %s long, with their separators %d columns, past the 80 "
                                         "of a row; --truncate cuts the widest, --columns takes fewer, --widths sets "
                                         "them"),
                                       shown.c_str(), list.c_str(), reach));
}

std::string code_page_header(const Options& o, const SavedLayout& layout, const std::string& shown,
                             Conversion& how) {
    std::string header, bad;
    // With neither --header nor a saved layout the header stays empty.
    if (!o.header_given && !layout.present) return header;
    // --header wins over the header saved in an exported layout.
    const std::string& given = o.header_given ? o.header : layout.header;
    if (!to_code_page(given, header, how, bad))
        throw Refusal(o.header_given
                          ? console::format_text(_("--header holds %s; %s"), bad.c_str(), replace_hint(how).c_str())
                          : console::format_text(_("%s: korvalis_layout header holds %s; %s"), shown.c_str(), bad.c_str(),
                                                replace_hint(how).c_str()));
    // 80 bytes of code page text, checked after conversion.
    if (header.size() > 80) throw Refusal(_("the header is at most 80 characters"));
    return header;
}

// "; 15 values cut to the field's length (Cím: 12 to 30 characters, ...)".
std::string cuts_by_column(const ImportRules& rules, const std::vector<std::string>& headings,
                           const std::vector<int>& widths) {
    std::string list;
    // Only columns with at least one cut are listed; the headings passed in are the UTF-8 ones.
    for (size_t c = 0; c < rules.cuts.size() && c < headings.size(); ++c) {
        if (rules.cuts[c] == 0) continue;
        if (!list.empty()) list += ", ";
        list += console::format_text(_("%s: %zu to %s"), headings[c].c_str(), rules.cuts[c],
                                     counted(static_cast<size_t>(widths[c]), "character", "characters").c_str());
    }
    return console::format_text(_("; %s cut to the field's length (%s)"),
                                counted(rules.truncated, "value", "values").c_str(), list.c_str());
}

// A new database in the model: identifier, header, layout (the fields past
// the count keep what an exported form file held).
void new_model(const NewDatabase& db, const std::string& header, const std::vector<std::string>& headings,
               const std::vector<int>& widths, const SavedLayout& layout) {
    // The model is emptied before the new layout is set, so nothing of a database loaded earlier
    // in the process remains.
    Database::clear_rows();
    Database::reset();
    Database::identifier = db.identifier;
    Database::header = header;
    FieldLayout& fl = Database::layout;
    const size_t columns = widths.size();
    // Columns fit in uint8_t: check_shape has refused more than max_fields.
    fl.field_count = static_cast<uint8_t>(columns);
    for (size_t c = 0; c < columns; ++c) {
        fl.lengths[c + 1] = static_cast<uint8_t>(widths[c]);
        fl.headings[c + 1] = headings[c];
    }
    // A saved layout replaces the heading of every field, those of the table's columns too:
    // converted with unknown characters replaced (its result not checked) and cut to 80 bytes.
    if (layout.present) {
        std::string bad;
        for (int i = 1; i <= max_fields; ++i) {
            std::string h;
            Conversion lenient;
            lenient.replace = true;
            to_code_page(layout.headings[i], h, lenient, bad);
            if (h.size() > 80) h.resize(80);
            fl.headings[i] = h;
            // Fields past the table's columns keep the layout's lengths, held to 0 to 80.
            if (i > static_cast<int>(columns))
                fl.lengths[i] = static_cast<uint8_t>(std::min(std::max(layout.lengths[i], 0), 80));
        }
    }
    // Starts come from the lengths just set; add_rows places each value at them.
    fl.compute_starts();
    Database::first_row = 1;
}

// The table's rows after the model's rows.
void add_rows(const Table& table) {
    // With --append this is the loaded database's layout, whose lengths also bound the values.
    const FieldLayout& fl = Database::layout;
    // Each row starts from the blank row, so a value shorter than its field leaves the rest of the
    // field as in the blank row.
    const Row blank = Database::blank_row();
    for (size_t r = 0; r < table.rows(); ++r) {
        if (!Database::can_add_row()) throw Refusal(_("out of memory"));
        const int32_t n = Database::row_count + 1;
        Database::allocate_row(n);
        Database::work_row = blank;
        for (size_t c = 0; c < table.columns(); ++c) {
            const std::string_view v = table.cell(r, c);
            // Starts count from 1, so a field starting at 1 is written at offset 0; the value's
            // length is within the field's after the length checks or cuts.
            std::memcpy(Database::work_row.chars + fl.starts[c + 1] - 1, v.data(), v.size());
        }
        // Each row goes in after the existing ones, and the count grows only once the row is
        // stored.
        Database::store_work_row(n);
        Database::row_count = n;
    }
}

// Writes the database in the model as the pair, whole or not at all
// (korvalis's own pair save). A database that a korvalis process has open
// (it holds the lock on the data file) is not replaced under it.
void write_pair(const NewDatabase& db, bool existed, console::FileLock& lock) {
    // Replacing an existing pair (--force) takes the data file's lock here; with --append it is
    // already held. A new pair is written without a lock.
    if (existed && lock.fd < 0 && console::take_lock(lock, db.names.data) == console::LockOutcome::busy)
        throw Refusal(held_database_message(db.names.data, db.names.shown));
    const int err = DatabaseFiles::write_pair_attempt(db.names.data, db.names.form, existed ? &lock : nullptr);
    // The lock goes back before any failure is reported.
    console::release_lock(lock);
    if (err != 0) {
        // The failed file's name comes from the pair save when it sets one, else the data file is
        // named.
        const std::string& failed =
            DatabaseFiles::failed_file_name.empty() ? db.names.data : DatabaseFiles::failed_file_name;
        // The system's error text is preferred when one is recorded; otherwise the file layer's
        // number is put in words.
        const int system = console::last_system_error();
        throw Refusal(console::cp437_to_utf8(failed) + ": " +
                      (system != 0 ? system_error_text(system) : file_error_text(err)));
    }
}

// --append: the existing database, held locked from its loading to its
// writing, gives the field lengths; the input must bring its fields.
void load_for_append(const NewDatabase& db, console::FileLock& lock, ImportRules& rules) {
    // Only the data file is checked for existence.
    if (!DatabaseFiles::file_exists(db.names.data))
        throw Refusal(console::format_text(_("%s: no such database to append to"), db.names.shown.c_str()));
    // The lock is taken before loading, and write_pair keeps using it, so no other korvalis
    // process can save the pair between the load and the write.
    if (console::take_lock(lock, db.names.data) == console::LockOutcome::busy)
        throw Refusal(held_database_message(db.names.data, db.names.shown));
    load_database(DatabaseNames{db.names.data, db.names.form, db.names.shown});
    if (Database::layout.field_count == 0)
        throw Refusal(console::format_text(_("%s: no fields are defined"), console::cp437_to_utf8(db.names.form).c_str()));
    if (!rules.widths.empty()) throw UsageError(_("--widths does not go with --append: the database has its lengths"));
    // The database's lengths, field by field from 1, become the widths that field_lengths returns
    // unchanged.
    for (int f = 1; f <= Database::layout.field_count; ++f) rules.widths.push_back(Database::layout.lengths[f]);
    // The rows the database can still take become the limit that check_shape and the workbook
    // readers use.
    rules.max_rows = static_cast<size_t>(max_rows - Database::row_count);
}

void check_same_fields(const std::vector<std::string>& headings, const Options& o, const std::string& shown) {
    const FieldLayout& fl = Database::layout;
    if (headings.size() != static_cast<size_t>(fl.field_count))
        throw Refusal(console::format_text(_("%s: %s, the database has %s"), shown.c_str(),
                                           counted(headings.size(), "column", "columns").c_str(),
                                           counted(fl.field_count, "field", "fields").c_str()));
    // Headings made up under --no-header name no field, so only the count is compared.
    if (o.no_header && o.headings.empty()) return;  // made-up headings name no field
    for (size_t c = 0; c < headings.size(); ++c) {
        // Compared with padding trimmed, so trailing blanks in the form file's heading do not
        // matter.
        const std::string_view have = trimmed(fl.headings[c + 1]);
        if (trimmed(headings[c]) != have)
            throw Refusal(console::format_text(_("%s: heading row, column %zu: \"%s\", where the database has field %zu \"%s\""),
                                               shown.c_str(), c + 1, console::cp437_to_utf8(headings[c]).c_str(), c + 1,
                                               console::cp437_to_utf8(std::string(have)).c_str()));
    }
}

// A tab is named in words; any other separator is shown quoted.
std::string separator_name(char d) {
    if (d == '\t') return _("tabs");
    return std::string("'") + d + "'";
}

}  // namespace

int import_command(const Options& o) {
    // The output name is checked first, so a name korvalis could not give is a usage error before
    // the input is looked at.
    const NewDatabase db = new_database(o.output);
    const Format format = input_format(o);
    // Either file of the pair being there counts as an existing database.
    const bool existed = DatabaseFiles::file_exists(db.names.data) || DatabaseFiles::file_exists(db.names.form);
    if (existed && !o.force && !o.append)
        throw Refusal(console::format_text(_("%s: the database exists; --force replaces it, --append adds to it"),
                                           db.names.shown.c_str()));

    const std::string shown = shown_input(o.input);
    ImportRules rules;
    rules.max_rows = max_rows;
    // Headings given with --headings mean the input's first row is data, as with --no-header.
    rules.no_header = o.no_header || !o.headings.empty();
    rules.headings = o.headings;
    rules.columns = o.columns;
    rules.fill = o.fill;
    rules.truncate = o.truncate;
    rules.widths = o.widths;
    rules.how.closest = o.closest;
    rules.how.replace = o.replace_unknown;
    console::FileLock lock;
    // A refusal on the way gives the lock back: a caller that runs more
    // than one command in its process (the tests, the benchmark) would
    // otherwise hold it against itself.
    struct Release {
        console::FileLock& lock;
        ~Release() { console::release_lock(lock); }
    } release{lock};
    // Appending loads (and locks) the database first, so its field count, lengths and free rows
    // are known before the input is read; the comma keeps the row count from after the load.
    const int32_t rows_before = o.append ? (load_for_append(db, lock, rules), Database::row_count) : 0;

    Faults faults(shown);
    Read read = read_table(o, format, shown, rules, faults);
    Table& table = read.table;
    check_shape(table, shown, rules.max_rows);
    const std::vector<std::string> headings = code_page_headings(table, shown, rules.how, faults);
    // Checked before field_lengths, since the field count must match for the lengths taken from
    // the database to apply.
    if (o.append) check_same_fields(headings, o, shown);
    const std::vector<int> widths = field_lengths(rules, table, headings, read.layout, shown, faults);
    // The UTF-8 headings are copied for the closing message, since the table is emptied before it
    // is written.
    const std::vector<std::string> headings_utf8 = table.headings;
    // Every fault gathered so far refuses the import as a whole, before the model is touched or
    // anything is written.
    faults.refuse_if_any();
    check_reach(widths, shown);
    // An appended database keeps its own header.
    const std::string header = o.append ? Database::header : code_page_header(o, read.layout, shown, rules.how);

    if (!o.append) new_model(db, header, headings, widths, read.layout);
    // When appending, the rows follow those already loaded.
    add_rows(table);
    const size_t rows = table.rows(), columns = table.columns();
    // Frees the table's memory before the pair is written.
    table = Table();  // the rows are in the model now
    write_pair(db, existed, lock);

    if (o.quiet) return 0;
    std::string how = format_name(format);
    if (read.delimiter != 0 && format == Format::csv)
        how = console::format_text(_("%s, separated by %s"), how.c_str(), separator_name(read.delimiter).c_str());
    // The encoding is named only when the input was not UTF-8.
    if (o.encoding != nullptr && !is_utf8(*o.encoding)) how += std::string(", ") + o.encoding->name;
    if (!read.json_key.empty()) how = console::format_text(_("%s, the array \"%s\""), how.c_str(), read.json_key.c_str());
    const std::string form = console::cp437_to_utf8(db.names.form);
    std::string line =
        o.append ? console::format_text(_("%s, %s from %s (%s) added to %s and %s (now %s)"), counted(rows, "row", "rows").c_str(),
                                       counted(columns, "field", "fields").c_str(), shown.c_str(), how.c_str(),
                                       db.names.shown.c_str(), form.c_str(),
                                       counted(static_cast<size_t>(rows_before) + rows, "row", "rows").c_str())
                 : console::format_text(_("%s, %s from %s (%s) into %s and %s"), counted(rows, "row", "rows").c_str(),
                                       counted(columns, "field", "fields").c_str(), shown.c_str(), how.c_str(),
                                       db.names.shown.c_str(), form.c_str());
    // The per-column cut counts are listed with the UTF-8 headings and the field lengths used.
    if (rules.truncated > 0) line += cuts_by_column(rules, headings_utf8, widths);
    if (rules.filled > 0)
        line += console::format_text(_("; %s added to short rows"),
                                     counted(rules.filled, "empty value", "empty values").c_str());
    if (rules.how.closest_taken > 0)
        line += console::format_text(_("; %s the code page lacks replaced by the closest"),
                                     counted(rules.how.closest_taken, "character", "characters").c_str());
    if (rules.how.replaced > 0)
        line += console::format_text(_("; %s the code page lacks replaced by ?"),
                                     counted(rules.how.replaced, "character", "characters").c_str());
    console::print_message("korvalis-data", line);
    return 0;
}

}  // namespace korvalis_data

// info and check: what a database's two files hold, and whether they keep
// the rules of their formats. The form record's rules are the model's own
// (form_record_faults, which loading uses too).
#include <cstdio>
#include <string>
#include <vector>

#include "console/files/files.h"
#include "console/text/glyphs.h"
#include "console/text/message_text.h"
#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/model/form_record_rules.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/files_access.h"

namespace korvalis_data {

namespace {

namespace off = DatabaseFiles::form_offset;

// The outcome of one inspection. check fails only on faults; notes never change its exit status,
// and info's exit status follows form_decoded alone.
struct Findings {
    std::vector<std::string> faults;  // the files break their format
    std::vector<std::string> notes;   // sound, but odd
    bool form_decoded = false;        // the model holds the form data
    // Set from the data file's size even when that file has faults, so info still reports a row
    // count.
    size_t records = 0;               // whole records of the data file
};

// Converts text held in the database's code page to UTF-8 for printing; file names and form text
// go through it before they are shown.
std::string utf8(const std::string& code_page) {
    std::string out;
    append_utf8_of(out, code_page);
    return out;
}

// Turns an error number from the file layer into words. 2, 3 and 5 get their own text; any other
// number is shown as it is, so 32 gives "cannot be read (error 32)".
std::string error_text(int err) {
    if (err == 2) return _("not found");
    if (err == 3) return _("directory not found");
    if (err == 5) return _("access denied");
    return console::format_text(_("cannot be read (error %d)"), err);
}

// Reads the form file and decodes it into the Database model only when form_record_faults finds
// nothing. inspect_data and info_command then read that model through Database::layout. Any fault
// returns early with form_decoded left false.
void inspect_form(const DatabaseNames& names, Findings& f) {
    const std::string shown = utf8(names.form);
    console::RecordFile file;
    int err = console::open_for_reading(file, names.form, DatabaseFiles::form_record_size);
    if (err != 0) {
        f.faults.push_back(shown + ": " + error_text(err));
        return;
    }
    bool partial = false;
    const size_t records = console::record_count(file, &partial);
    // The file must hold exactly one whole record. A second record and trailing bytes are refused
    // alike, before any byte is read.
    if (records != 1 || partial) {
        f.faults.push_back(console::format_text(_("%s: not 829 bytes long (a form file is one record of 829 bytes)"), shown.c_str()));
        console::close_file(file);
        return;
    }
    uint8_t r[DatabaseFiles::form_record_size];
    err = console::read_record(file, r);
    console::close_file(file);
    if (err != 0) {
        f.faults.push_back(shown + ": " + error_text(err));
        return;
    }
    const std::vector<std::string> why = DatabaseFiles::form_record_faults(r);
    const bool valid = why.empty();
    // Read before validation but used only once the record has passed, since a faulty record
    // returns first.
    const int count = r[off::field_count];
    for (const std::string& w : why) f.faults.push_back(shown + ": " + w);
    if (!valid) return;

    DatabaseFiles::decode_form(r);
    f.form_decoded = true;
    if (count == 0) f.notes.push_back(console::format_text(_("%s: no fields are defined (an abandoned field definition)"), shown.c_str()));
    // Field numbers run from 1 to count, the same indexing info_command uses for the layout
    // arrays.
    for (int i = 1; i <= count; ++i)
        if (Database::layout.lengths[i] == 0) f.notes.push_back(console::format_text(_("%s: field %d has length 0"), shown.c_str(), i));
    // The file's name, without its directory and its last four characters, is compared to the
    // identifier stored inside; for "a/b/name.ext" the base is "name". Both sides pass through
    // file_identifier, so they are compared in the same form. A mismatch is only a note.
    std::string base = names.form.substr(0, names.form.size() - 4);
    const size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    if (DatabaseFiles::file_identifier(base) != DatabaseFiles::file_identifier(Database::identifier))
        f.notes.push_back(console::format_text(_("%s: the identifier inside, %s, differs from the file's name (korvalis "
                                                "uses the one inside)"),
                                              shown.c_str(), utf8(Database::identifier).c_str()));
}

// Counts whole records, then reads each one. It tallies rows with a wrong length byte and rows
// with a zero byte. Only when the form decoded, it also tallies rows with missing separators or
// with text past the layout's line width. For each kind it keeps the count and the first row, so
// one message covers any number of rows.
void inspect_data(const DatabaseNames& names, Findings& f) {
    const std::string shown = utf8(names.data);
    console::RecordFile file;
    int err = console::open_for_reading(file, names.data, DatabaseFiles::data_record_size);
    if (err != 0) {
        f.faults.push_back(shown + ": " + error_text(err));
        return;
    }
    bool partial = false;
    f.records = console::record_count(file, &partial);
    if (partial)
        f.faults.push_back(console::format_text(_("%s: ends in a partial record after %zu whole records of 81 bytes"),
                                               shown.c_str(), f.records));
    // Going over max_rows is a fault, yet every record is still checked below.
    if (f.records > static_cast<size_t>(max_rows))
        f.faults.push_back(console::format_text(_("%s: holds %zu rows; korvalis reads only the first %d"), shown.c_str(),
                                               f.records, max_rows));
    size_t bad_length = 0, bad_separator = 0, past_line = 0, zero_bytes = 0;
    size_t first_bad_length = 0, first_bad_separator = 0, first_past_line = 0, first_zero = 0;
    Row row;
    const FieldLayout& layout = Database::layout;
    for (size_t n = 1; n <= f.records; ++n) {
        err = console::read_record(file, &row.length);
        // A read error stops the scan; the counts gathered so far are still reported.
        if (err != 0) {
            f.faults.push_back(console::format_text(_("%s: row %zu: %s"), shown.c_str(), n, error_text(err).c_str()));
            break;
        }
        // The post-increment compares the old count with zero, so first_bad_length is set only on
        // the first offending row, counting rows from 1. The same pattern is used below.
        if (row.length != row_width && bad_length++ == 0) first_bad_length = n;
        bool zero = false;
        for (uint8_t c : row.chars) zero = zero || c == 0;
        if (zero && zero_bytes++ == 0) first_zero = n;
        // Without a decoded layout there is no field geometry, so only the length and zero-byte
        // checks apply.
        if (!f.form_decoded) continue;
        bool separators_ok = true;
        // A separator is expected after each field but the last, at the field's start plus its
        // length. For a field starting at 1 with length 10, column 11 is checked. Columns beyond
        // row_width are not checked.
        for (int i = 1; i < layout.field_count; ++i) {
            const int column = layout.starts[i] + layout.lengths[i];
            if (column <= row_width && row.at(column) != field_separator) separators_ok = false;
        }
        if (!separators_ok && bad_separator++ == 0) first_bad_separator = n;
        bool blank_after = true;
        // Every column from just past line_width up to row_width must hold a blank.
        for (int c = layout.line_width + 1; c <= row_width; ++c) blank_after = blank_after && row.at(c) == ' ';
        if (!blank_after && past_line++ == 0) first_past_line = n;
    }
    console::close_file(file);
    // Only a wrong length byte is a fault; the other three kinds are notes.
    if (bad_length > 0)
        f.faults.push_back(console::format_text(_("%s: %zu rows have a length byte other than 80 (first: row %zu)"),
                                               shown.c_str(), bad_length, first_bad_length));
    if (bad_separator > 0)
        f.notes.push_back(console::format_text(_("%s: %zu rows lack a separator where the layout puts one (first: row %zu)"),
                                              shown.c_str(), bad_separator, first_bad_separator));
    if (past_line > 0)
        f.notes.push_back(console::format_text(_("%s: %zu rows hold characters past the last field, which no export carries "
                                                "(first: row %zu)"),
                                              shown.c_str(), past_line, first_past_line));
    if (zero_bytes > 0)
        f.notes.push_back(console::format_text(_("%s: %zu rows hold a zero byte, exported as a blank (first: row %zu)"),
                                              shown.c_str(), zero_bytes, first_zero));
}

// Clears the model first, so form_decoded and the layout reflect these files alone. The form is
// inspected before the data because the data checks use the layout it decodes.
Findings inspect(const DatabaseNames& names) {
    Database::clear_rows();
    Database::reset();
    Findings f;
    inspect_form(names, f);
    inspect_data(names, f);
    return f;
}

}  // namespace

// Prints faults, then notes. Returns 0 when there are no faults, even with notes; otherwise
// returns 1 after a summary message counting the faults.
int check_command(const Options& o) {
    const DatabaseNames names = existing_database(o.input);
    const Findings f = inspect(names);
    for (const std::string& s : f.faults) std::printf(_("fault: %s\n"), console::printable_text(s).c_str());
    for (const std::string& s : f.notes) std::printf(_("note: %s\n"), console::printable_text(s).c_str());
    if (f.faults.empty()) {
        std::printf(_("%s: sound (%s)\n"), console::printable_text(o.input).c_str(), counted(f.records, "row", "rows").c_str());
        return 0;
    }
    console::print_message("korvalis-data", o.input + ": " + counted(f.faults.size(), "fault", "faults"));
    return 1;
}

// Prints the file names, then the decoded form's identifier, header and a table of fields, then
// the row count and the findings. Returns 1 only when the form could not be decoded; faults in the
// data file still give 0.
int info_command(const Options& o) {
    const DatabaseNames names = existing_database(o.input);
    const Findings f = inspect(names);
    std::printf(_("data file:  %s\nform file:  %s\n"), utf8(names.data).c_str(), utf8(names.form).c_str());
    if (f.form_decoded) {
        const FieldLayout& layout = Database::layout;
        std::printf(_("identifier: %s\nheader:     %s\nfields:     %d (line width %d)\n"), utf8(Database::identifier).c_str(),
                    utf8(Database::header).c_str(), layout.field_count, layout.line_width);
        std::printf("%s", _("  field  start  length  heading\n"));
        for (int i = 1; i <= layout.field_count; ++i)
            std::printf("  %5d  %5d  %6d  %s\n", i, layout.starts[i], layout.lengths[i], utf8(layout.headings[i]).c_str());
    }
    std::printf(_("rows:       %zu\n"), f.records);
    for (const std::string& s : f.faults) std::printf(_("fault: %s\n"), console::printable_text(s).c_str());
    for (const std::string& s : f.notes) std::printf(_("note: %s\n"), console::printable_text(s).c_str());
    return f.form_decoded ? 0 : 1;
}

}  // namespace korvalis_data

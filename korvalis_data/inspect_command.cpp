// info and check: what a database's two files hold, and whether they keep
// the rules of their formats. The verdict on the form record is the model's
// own (form_record_valid); the details here only say why.
#include <cstdio>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/files_access.h"

namespace korvalis_data {

namespace {

namespace off = DatabaseFiles::form_offset;

struct Findings {
    std::vector<std::string> faults;  // the files break their format
    std::vector<std::string> notes;   // sound, but odd
    bool form_decoded = false;        // the model holds the form data
    size_t records = 0;               // whole records of the data file
};

std::string utf8(const std::string& code_page) {
    std::string out;
    append_utf8_of(out, code_page);
    return out;
}

std::string error_text(int err) {
    if (err == 2) return "not found";
    if (err == 3) return "directory not found";
    if (err == 5) return "access denied";
    return "cannot be read (error " + std::to_string(err) + ")";
}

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
    if (records != 1 || partial) {
        f.faults.push_back(shown + ": not 829 bytes long (a form file is one record of 829 bytes)");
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
    std::vector<std::string> why;
    const int id_length = r[off::identifier_length];
    if (id_length > 8) why.push_back("identifier length " + std::to_string(id_length) + ", at most 8");
    for (int i = 1; i <= id_length && i <= 8; ++i) {
        const uint8_t c = r[off::identifier_length + i];
        if (c < 32 || c == '/' || c == '\\') {
            why.push_back("the identifier holds a control character or a path separator");
            break;
        }
    }
    if (r[off::header_length] > 80)
        why.push_back("header length " + std::to_string(r[off::header_length]) + ", at most 80");
    const int count = r[off::field_count];
    if (count > max_fields) why.push_back("field count " + std::to_string(count) + ", at most 9");
    int t = 0;
    for (int i = 1; i <= count && i <= max_fields; ++i) t += r[off::lengths + i - 1] + 1;
    if (t > row_width + 1)
        why.push_back("the fields and their separators reach column " + std::to_string(t - 1) + ", past 80");
    for (int i = 0; i < max_fields; ++i) {
        const int n = r[off::headings + i * off::heading_size];
        if (n > 80) why.push_back("heading " + std::to_string(i + 1) + " length " + std::to_string(n) + ", at most 80");
    }
    const bool valid = DatabaseFiles::form_record_valid(r);
    if (!valid && why.empty()) why.push_back("breaks the limits of a form record");
    for (const std::string& w : why) f.faults.push_back(shown + ": " + w);
    if (!valid) return;

    DatabaseFiles::decode_form(r);
    f.form_decoded = true;
    if (count == 0) f.notes.push_back(shown + ": no fields are defined (an abandoned field definition)");
    for (int i = 1; i <= count; ++i)
        if (Database::layout.lengths[i] == 0) f.notes.push_back(shown + ": field " + std::to_string(i) + " has length 0");
    std::string base = names.form.substr(0, names.form.size() - 4);
    const size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    if (DatabaseFiles::file_identifier(base) != DatabaseFiles::file_identifier(Database::identifier))
        f.notes.push_back(shown + ": the identifier inside, " + utf8(Database::identifier) +
                          ", differs from the file's name (korvalis uses the one inside)");
}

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
        f.faults.push_back(shown + ": ends in a partial record after " + std::to_string(f.records) +
                           " whole records of 81 bytes");
    if (f.records > static_cast<size_t>(max_rows))
        f.faults.push_back(shown + ": holds " + std::to_string(f.records) + " rows; korvalis reads only the first " +
                           std::to_string(max_rows));
    size_t bad_length = 0, bad_separator = 0, past_line = 0, zero_bytes = 0;
    size_t first_bad_length = 0, first_bad_separator = 0, first_past_line = 0, first_zero = 0;
    Row row;
    const FieldLayout& layout = Database::layout;
    for (size_t n = 1; n <= f.records; ++n) {
        err = console::read_record(file, &row.length);
        if (err != 0) {
            f.faults.push_back(shown + ": row " + std::to_string(n) + ": " + error_text(err));
            break;
        }
        if (row.length != row_width && bad_length++ == 0) first_bad_length = n;
        bool zero = false;
        for (uint8_t c : row.chars) zero = zero || c == 0;
        if (zero && zero_bytes++ == 0) first_zero = n;
        if (!f.form_decoded) continue;
        bool separators_ok = true;
        for (int i = 1; i < layout.field_count; ++i) {
            const int column = layout.starts[i] + layout.lengths[i];
            if (column <= row_width && row.at(column) != field_separator) separators_ok = false;
        }
        if (!separators_ok && bad_separator++ == 0) first_bad_separator = n;
        bool blank_after = true;
        for (int c = layout.line_width + 1; c <= row_width; ++c) blank_after = blank_after && row.at(c) == ' ';
        if (!blank_after && past_line++ == 0) first_past_line = n;
    }
    console::close_file(file);
    if (bad_length > 0)
        f.faults.push_back(shown + ": " + std::to_string(bad_length) + " rows have a length byte other than 80 (first: row " +
                           std::to_string(first_bad_length) + ")");
    if (bad_separator > 0)
        f.notes.push_back(shown + ": " + std::to_string(bad_separator) +
                          " rows lack a separator where the layout puts one (first: row " +
                          std::to_string(first_bad_separator) + ")");
    if (past_line > 0)
        f.notes.push_back(shown + ": " + std::to_string(past_line) +
                          " rows hold characters past the last field, which no export carries (first: row " +
                          std::to_string(first_past_line) + ")");
    if (zero_bytes > 0)
        f.notes.push_back(shown + ": " + std::to_string(zero_bytes) + " rows hold a zero byte, exported as a blank (first: row " +
                          std::to_string(first_zero) + ")");
}

Findings inspect(const DatabaseNames& names) {
    Database::clear_rows();
    Database::reset();
    Findings f;
    inspect_form(names, f);
    inspect_data(names, f);
    return f;
}

}  // namespace

int check_command(const Options& o) {
    const DatabaseNames names = existing_database(o.input);
    const Findings f = inspect(names);
    for (const std::string& s : f.faults) std::printf("fault: %s\n", s.c_str());
    for (const std::string& s : f.notes) std::printf("note: %s\n", s.c_str());
    if (f.faults.empty()) {
        std::printf("%s: sound (%zu rows)\n", o.input.c_str(), f.records);
        return 0;
    }
    std::fprintf(stderr, "korvalis-data: %s: %zu faults\n", o.input.c_str(), f.faults.size());
    return 1;
}

int info_command(const Options& o) {
    const DatabaseNames names = existing_database(o.input);
    const Findings f = inspect(names);
    std::printf("data file:  %s\nform file:  %s\n", utf8(names.data).c_str(), utf8(names.form).c_str());
    if (f.form_decoded) {
        const FieldLayout& layout = Database::layout;
        std::printf("identifier: %s\nheader:     %s\nfields:     %d (line width %d)\n", utf8(Database::identifier).c_str(),
                    utf8(Database::header).c_str(), layout.field_count, layout.line_width);
        std::printf("  field  start  length  heading\n");
        for (int i = 1; i <= layout.field_count; ++i)
            std::printf("  %5d  %5d  %6d  %s\n", i, layout.starts[i], layout.lengths[i], utf8(layout.headings[i]).c_str());
    }
    std::printf("rows:       %zu\n", f.records);
    for (const std::string& s : f.faults) std::printf("fault: %s\n", s.c_str());
    for (const std::string& s : f.notes) std::printf("note: %s\n", s.c_str());
    return f.form_decoded ? 0 : 1;
}

}  // namespace korvalis_data

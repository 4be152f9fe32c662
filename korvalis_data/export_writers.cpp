// The text outputs of export.
#include "korvalis_data/export_writers.h"

#include <string_view>
#include <vector>

#include "korvalis/model/database.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/sql_names.h"

namespace korvalis_data {

namespace {

// The field's text is copied into scratch and the view points into it, or into its trimmed part.
// It stays valid only until the next call with the same scratch, so each writer uses it before
// asking for the next value.
std::string_view value(int32_t row, int field, bool keep_blanks, std::string& scratch) {
    scratch = Database::rows[row].field_text(field);
    return keep_blanks ? std::string_view(scratch) : trimmed(scratch);
}

// Returns a view into the layout's own heading, trimmed unless keep_blanks; fields are numbered
// from 1.
std::string_view heading(int field, bool keep_blanks) {
    const std::string& h = Database::layout.headings[field];
    return keep_blanks ? std::string_view(h) : trimmed(h);
}

// csv_of_database sets this before each run, because a ValueWriter takes no delimiter argument.
char csv_delimiter = ',';

// Converts the code page value to UTF-8 in utf8, then writes it either as it is or quoted.
void append_csv_value(std::string& out, std::string_view code_page, std::string& utf8) {
    utf8.clear();
    append_utf8_of(utf8, code_page);
    // One pass with the four signs in registers (find_first_of looks each
    // byte up in the set with a call).
    const char d = csv_delimiter;
    bool plain = true;
    for (const char c : utf8)
        if (c == d || c == '"' || c == '\r' || c == '\n') {
            plain = false;
            break;
        }
    // Whether a value is quoted depends on the delimiter in use: with ';' a comma needs no quotes.
    if (plain) {
        out += utf8;
        return;
    }
    out.push_back('"');
    // Each quote inside the quotes is doubled: a"b becomes "a""b".
    for (char c : utf8) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void append_tsv_value(std::string& out, std::string_view code_page, std::string& utf8) {
    utf8.clear();
    append_utf8_of(utf8, code_page);
    // Escaped this way, a value never holds a raw tab or line end, so each row stays one line. A
    // backslash is doubled so that a literal \t in the data is not read back as a tab.
    for (char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c);
        }
    }
}

void append_json_string(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 15]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

using ValueWriter = void (*)(std::string&, std::string_view, std::string&);

// Writes the heading row first, then each row from first_row to row_count inclusive. The separator
// goes between values and CR LF after each row. With no rows, only the heading row is written.
std::string separated(bool keep_blanks, char separator, ValueWriter write, const char* start) {
    const int fields = Database::layout.field_count;
    std::string out = start;
    // The reserve is a guess of 100 bytes a row plus 1000; the string still grows past it if
    // needed.
    out.reserve(static_cast<size_t>(Database::row_count) * 100 + 1000);
    std::string utf8, scratch;
    for (int f = 1; f <= fields; ++f) {
        if (f > 1) out.push_back(separator);
        write(out, heading(f, keep_blanks), utf8);
    }
    out += "\r\n";
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        for (int f = 1; f <= fields; ++f) {
            if (f > 1) out.push_back(separator);
            write(out, value(r, f, keep_blanks, scratch), utf8);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace

std::string csv_of_database(bool keep_blanks, char delimiter) {
    csv_delimiter = delimiter;
    return separated(keep_blanks, delimiter, append_csv_value, "");
}

std::string tsv_of_database(bool keep_blanks) { return separated(keep_blanks, '\t', append_tsv_value, ""); }

namespace {

// first opens the output, between goes before every row except the first, and last closes it.
std::string objects_of_database(bool keep_blanks, const char* first, const char* between, const char* last) {
    const int fields = Database::layout.field_count;
    // Each key is JSON-quoted once with its colon, not again for every row.
    std::vector<std::string> keys = json_keys(keep_blanks);
    std::vector<std::string> quoted_keys;
    for (const std::string& k : keys) {
        std::string q;
        append_json_string(q, k);
        quoted_keys.push_back(q + ":");
    }
    std::string out = first, utf8, scratch;
    out.reserve(static_cast<size_t>(Database::row_count) * 160);
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        if (r > Database::first_row) out += between;
        out.push_back('{');
        for (int f = 1; f <= fields; ++f) {
            if (f > 1) out.push_back(',');
            out += quoted_keys[f - 1];
            utf8.clear();
            append_utf8_of(utf8, value(r, f, keep_blanks, scratch));
            append_json_string(out, utf8);
        }
        out.push_back('}');
    }
    // With no rows, JSONL (whose last is "\n") writes nothing at all, while JSON still writes an
    // empty array: "[\n\n]\n".
    if (Database::row_count >= Database::first_row || last[0] != '\n') out += last;
    return out;
}

}  // namespace

std::string jsonl_of_database(bool keep_blanks) { return objects_of_database(keep_blanks, "", "\n", "\n"); }

std::string json_of_database(bool keep_blanks) { return objects_of_database(keep_blanks, "[\n", ",\n", "\n]\n"); }

// Column names come from sql_column_names in field order (index f - 1). Every column is TEXT, and
// each row becomes one INSERT of quoted literals.
std::string sql_of_database(bool keep_blanks, bool for_postgresql) {
    const int fields = Database::layout.field_count;
    const std::vector<std::string> columns = sql_column_names();
    const std::string table = quoted_identifier(for_postgresql ? postgresql_table_name() : sql_table_name());
    std::string out;
    out.reserve(static_cast<size_t>(Database::row_count) * 140 + 1000);
    out += "-- korvalis database ";
    append_utf8_of(out, Database::identifier);
    out += " (UTF-8)\n";
    // Only the PostgreSQL script sets the client encoding.
    if (for_postgresql) out += "SET client_encoding = 'UTF8';\n";
    out += "BEGIN;\nDROP TABLE IF EXISTS " + table + ";\nCREATE TABLE " + table + " (";
    for (int f = 1; f <= fields; ++f) {
        if (f > 1) out += ", ";
        out += quoted_identifier(columns[f - 1]) + " TEXT";
    }
    out += ");\n";
    const std::string insert = "INSERT INTO " + table + " VALUES (";
    std::string utf8, scratch;
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        out += insert;
        for (int f = 1; f <= fields; ++f) {
            if (f > 1) out += ", ";
            utf8.clear();
            append_utf8_of(utf8, value(r, f, keep_blanks, scratch));
            append_quoted_literal(out, utf8);
        }
        out += ");\n";
    }
    out += "COMMIT;\n";
    return out;
}

}  // namespace korvalis_data

// Column names, keys, table name and quoting of the SQL and JSON outputs.
#include "korvalis_data/sql_names.h"

#include "console/text/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis_data/code_page_text.h"

namespace korvalis_data {

namespace {

constexpr size_t postgres_name_bytes = 63;

std::string ascii_folded(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// At most `limit` bytes, cut at a character boundary.
std::string cut_utf8(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

std::vector<std::string> unique_names(bool keep_blanks, bool fold_case, size_t limit) {
    std::vector<std::string> names, taken;
    const int fields = Database::layout.field_count;
    for (int f = 1; f <= fields; ++f) {
        const std::string& stored = Database::layout.headings[f];
        std::string base;
        append_utf8_of(base, keep_blanks ? std::string_view(stored) : trimmed(stored));
        // A heading that is empty or all blanks becomes field_N, where N is its 1-based field
        // number.
        if (trimmed(base).empty()) base = "field_" + std::to_string(f);
        std::string name = cut_utf8(base, limit);
        // Tries the name, then base_2, base_3 and so on, with the base cut shorter to leave room
        // for the suffix, so every name stays within limit. Example: headings "a", "a_2", "a" give
        // "a", "a_2", "a_3"; with fold_case, "Name" then "NAME" give "Name" and "NAME_2".
        for (int k = 2;; ++k) {
            const std::string key = fold_case ? ascii_folded(name) : name;
            bool clash = false;
            for (const std::string& t : taken) clash = clash || t == key;
            if (!clash) {
                taken.push_back(key);
                break;
            }
            const std::string suffix = "_" + std::to_string(k);
            name = cut_utf8(base, limit - suffix.size()) + suffix;
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace

std::vector<std::string> sql_column_names() { return unique_names(false, true, postgres_name_bytes); }

// JSON keys are in effect never cut and not case-folded, so "Name" and "name" are both kept as
// they are.
std::vector<std::string> json_keys(bool keep_blanks) { return unique_names(keep_blanks, false, std::string::npos / 2); }

std::string sql_table_name() {
    std::string name;
    append_utf8_of(name, trimmed(Database::identifier));
    // The identifier without its blanks; an identifier that is all blanks gives the fallback name.
    return name.empty() ? "korvalis_rows" : cut_utf8(name, postgres_name_bytes);
}

namespace {

// The small letter of a capital of ASCII, Latin-1 and Latin Extended-A (the
// letters an identifier of the code page can hold).
char32_t small_letter(char32_t c) {
    // 0xD7 lies inside the Latin-1 capital range but is kept as it is.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    const bool even_capital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool odd_capital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // In these Latin Extended-A ranges a capital sits just below its small letter: even in the
    // even ranges, odd in the odd ones. Example: 0x141 is odd within 0x139–0x148 and becomes
    // 0x142, while 0x178 lies in no range and is kept.
    if ((even_capital && c % 2 == 0) || (odd_capital && c % 2 == 1)) return c + 1;
    return c;
}

}  // namespace

std::string postgresql_table_name() {
    const std::string name = sql_table_name();
    std::string small;
    for (size_t i = 0; i < name.size();) {
        char32_t c = 0;
        const size_t n = console::decode_utf8(name, i, c);
        // A byte that does not start a valid UTF-8 character is copied as it is.
        if (n == 0) {
            small.push_back(name[i++]);
            continue;
        }
        console::append_utf8(small, small_letter(c));
        i += n;
    }
    return small;
}

std::string quoted_identifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // A double quote is doubled: a"b becomes "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

void append_quoted_literal(std::string& out, const std::string& utf8) {
    out.push_back('\'');
    for (char c : utf8) {
        // A single quote is doubled, so it's becomes 'it''s'; no other character is escaped.
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
}

}  // namespace korvalis_data

// The CSV and TSV readers: one row loop, each format's own value syntax.
#include <cstdint>
#include <string>

#include "console/text/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/text_readers.h"

namespace korvalis_data {

namespace {

// The line of places in the input, counted as the reading goes.
struct Position {
    uint32_t line = 1;
    void new_line(size_t) { ++line; }
};

// The character column (from 1) of a byte offset: the characters from the
// start of its line (`first`: where the first line starts, after a byte
// order mark). Counted only for a fault.
uint32_t column_of(const std::string& bytes, size_t first, size_t offset) {
    size_t start = offset;
    while (start > first && bytes[start - 1] != '\n' && bytes[start - 1] != '\r') --start;
    uint32_t chars = 0;
    for (size_t k = start; k < offset; ++k)
        if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) ++chars;
    return chars + 1;
}

bool line_end(char c) { return c == '\r' || c == '\n'; }

// The separator of a CSV whose user named none: the one of , ; and tab that
// the heading row holds most often outside quotes (a spreadsheet in a
// Hungarian locale writes ;, since , is its decimal point), else ,.
char detect_delimiter(const std::string& bytes, size_t i) {
    size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (line_end(c)) break;
        else if (c == ',') ++commas;
        else if (c == ';') ++semicolons;
        else if (c == '\t') ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

// RFC 4180: a value in double quotes may hold separators, line ends and
// doubled quotes.
void read_csv_value(const std::string& bytes, size_t& i, char delimiter, Position& pos, TableBuilder& b,
                    uint32_t column) {
    const size_t n = bytes.size();
    std::string& out = b.value();
    if (bytes[i] == '"') {
        const uint32_t opened = pos.line;
        ++i;
        while (true) {
            if (i == n) {
                b.fault(opened, column, _("a quote that is never closed"));
                return;
            }
            const char c = bytes[i];
            if (c == '"') {
                if (i + 1 < n && bytes[i + 1] == '"') {
                    out.push_back('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out.push_back(c);
            ++i;
            if (c == '\n' || (c == '\r' && (i >= n || bytes[i] != '\n'))) pos.new_line(i);
        }
        if (i < n && bytes[i] != delimiter && !line_end(bytes[i])) {
            b.fault(pos.line, static_cast<uint32_t>(i), _("text after a closing quote"));
            while (i < n && bytes[i] != delimiter && !line_end(bytes[i])) out.push_back(bytes[i++]);
        }
        return;
    }
    const size_t start = i;
    bool quote_seen = false;
    while (i < n && bytes[i] != delimiter && !line_end(bytes[i])) {
        if (bytes[i] == '"' && !quote_seen) {
            b.fault(pos.line, static_cast<uint32_t>(i), _("a quote inside a value that does not start with one"));
            quote_seen = true;
        }
        ++i;
    }
    out.append(bytes, start, i - start);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// PostgreSQL's text format: \N alone is an empty (null) value; \b \f \n \r
// \t \v \\, \ooo (octal) and \xhh stand for their bytes; a backslash before
// any other character is that character.
void read_tsv_value(const std::string& bytes, size_t& i, char delimiter, TableBuilder& b) {
    const size_t n = bytes.size();
    std::string& out = b.value();
    if (bytes.compare(i, 2, "\\N") == 0 && (i + 2 == n || bytes[i + 2] == delimiter || line_end(bytes[i + 2]))) {
        i += 2;
        return;
    }
    while (i < n && bytes[i] != delimiter && !line_end(bytes[i])) {
        char c = bytes[i++];
        if (c == '\\' && i < n && !line_end(bytes[i])) {
            const char e = bytes[i++];
            switch (e) {
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'v': c = '\v'; break;
            case 'x':
                if (i < n && hex_digit(bytes[i]) >= 0) {
                    int v = hex_digit(bytes[i++]);
                    if (i < n && hex_digit(bytes[i]) >= 0) v = v * 16 + hex_digit(bytes[i++]);
                    c = static_cast<char>(v);
                } else {
                    c = 'x';
                }
                break;
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int k = 0; k < 2 && i < n && bytes[i] >= '0' && bytes[i] <= '7'; ++k) v = v * 8 + (bytes[i++] - '0');
                    c = static_cast<char>(v);
                } else {
                    c = e;
                }
            }
        }
        out.push_back(c);
    }
}

}  // namespace

char read_delimited(const std::string& bytes, const std::string& shown, Syntax syntax, char delimiter,
                    TableBuilder& b, char comment) {
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const size_t n = bytes.size();
    // --comment: a line that starts with the sign is passed over whole.
    auto skip_comment = [&](size_t& at) {
        if (comment == 0 || at >= n || bytes[at] != comment) return false;
        while (at < n && !line_end(bytes[at])) ++at;
        if (at < n && bytes[at] == '\r' && at + 1 < n && bytes[at + 1] == '\n') ++at;
        if (at < n) ++at;
        return true;
    };
    size_t heading = i;
    while (skip_comment(heading)) {}
    if (heading == n) throw Refusal(console::format_text(_("%s: empty, not even a heading row"), shown.c_str()));
    if (delimiter == 0) delimiter = syntax == Syntax::tsv ? '\t' : detect_delimiter(bytes, heading);
    b.expect_bytes(n);
    Position pos;
    // Columns go to the builder as byte offsets (the input is at most 32 MB).
    const size_t first = i;
    b.columns_from([&bytes, first](uint32_t offset) { return column_of(bytes, first, offset); });
    struct Forget {
        TableBuilder& b;
        ~Forget() { b.columns_from(nullptr); }
    } forget{b};
    uint32_t row_line = 1;
    while (i < n) {
        if (b.values_in_row() == 0 && skip_comment(i)) {
            pos.new_line(i);
            row_line = pos.line;
            continue;
        }
        // One value, then a separator, a line end or the end of the input.
        const uint32_t line = pos.line;
        const auto column = static_cast<uint32_t>(i);
        if (syntax == Syntax::csv)
            read_csv_value(bytes, i, delimiter, pos, b, column);
        else
            read_tsv_value(bytes, i, delimiter, b);
        b.end_value(line, column);
        if (i == n) break;
        if (bytes[i] == delimiter) {
            ++i;
            if (i == n) {  // a last empty value, then the end
                b.end_value(pos.line, static_cast<uint32_t>(i));
                break;
            }
            continue;
        }
        // A line end: CR LF, LF or CR.
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        ++i;
        pos.new_line(i);
        if (!b.end_row(row_line)) return delimiter;
        row_line = pos.line;
    }
    if (b.values_in_row() > 0) b.end_row(row_line);
    return delimiter;
}

}  // namespace korvalis_data

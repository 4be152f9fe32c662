// The CSV and TSV readers: one row loop, each format's own value syntax.
#include <string>

#include "console/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/text_readers.h"

namespace korvalis_data {

namespace {

// The line and the character column of places in the input (columns count
// characters, not bytes, from 1).
struct Position {
    const std::string& bytes;
    uint32_t line = 1;
    size_t line_start = 0;
    size_t counted_to = 0;
    uint32_t chars = 0;  // characters from line_start to counted_to

    uint32_t column_of(size_t i) {
        if (counted_to < line_start || i < counted_to) {
            counted_to = line_start;
            chars = 0;
        }
        for (; counted_to < i; ++counted_to)
            if ((static_cast<unsigned char>(bytes[counted_to]) & 0xC0) != 0x80) ++chars;
        return chars + 1;
    }
    void new_line(size_t next_line_start) {
        ++line;
        line_start = next_line_start;
    }
};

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
            b.fault(pos.line, pos.column_of(i), _("text after a closing quote"));
            while (i < n && bytes[i] != delimiter && !line_end(bytes[i])) out.push_back(bytes[i++]);
        }
        return;
    }
    const size_t start = i;
    bool quote_seen = false;
    while (i < n && bytes[i] != delimiter && !line_end(bytes[i])) {
        if (bytes[i] == '"' && !quote_seen) {
            b.fault(pos.line, pos.column_of(i), _("a quote inside a value that does not start with one"));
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
                    TableBuilder& b) {
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const size_t n = bytes.size();
    if (i == n) throw Refusal(console::format_text(_("%s: empty, not even a heading row"), shown.c_str()));
    if (delimiter == 0) delimiter = syntax == Syntax::tsv ? '\t' : detect_delimiter(bytes, i);
    Position pos{bytes};
    pos.line_start = i;
    uint32_t row_line = 1;
    while (i < n) {
        // One value, then a separator, a line end or the end of the input.
        const uint32_t line = pos.line;
        const uint32_t column = pos.column_of(i);
        if (syntax == Syntax::csv)
            read_csv_value(bytes, i, delimiter, pos, b, column);
        else
            read_tsv_value(bytes, i, delimiter, b);
        b.end_value(line, column);
        if (i == n) break;
        if (bytes[i] == delimiter) {
            ++i;
            if (i == n) {  // a last empty value, then the end
                b.end_value(pos.line, pos.column_of(i));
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

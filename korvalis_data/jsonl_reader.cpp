// The JSON Lines reader: flat objects only, values kept as their text.
#include <string>
#include <vector>

#include "console/glyphs.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/text_readers.h"

namespace korvalis_data {

namespace {

// A cursor over one line of s. fail adds the prefix and the byte offset from line_start, counted
// from 1, so an error on a line's fifth byte reads "at character 5".
struct LineParser {
    const std::string& s;
    size_t i;
    size_t end;  // end of the line
    std::string prefix;  // "file: line L: "

    [[noreturn]] void fail(const std::string& what) const {
        throw Refusal(prefix + what + " at character " + std::to_string(i - line_start + 1));
    }
    size_t line_start;

    // '\r' counts as space, so a line ending in CRLF parses. '\n' never occurs before end, since
    // end is the newline.
    void skip_space() {
        while (i < end && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    }
    bool at(char c) {
        skip_space();
        return i < end && s[i] == c;
    }
    void expect(char c, const char* what) {
        if (!at(c)) fail(std::string("expected ") + what);
        ++i;
    }
    unsigned hex4() {
        if (i + 4 > end) fail("a broken \\u escape");
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s[i++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else fail("a broken \\u escape");
        }
        return v;
    }
    // The escape and surrogate handling matches json_reader's. Raw bytes from 0x20 up are copied
    // unchanged, and raw control bytes are refused.
    void string_into(std::string& out) {
        expect('"', "a string");
        while (true) {
            if (i >= end) fail("a string that is never closed");
            const char c = s[i++];
            if (c == '"') return;
            if (static_cast<unsigned char>(c) < 0x20) fail("a control character inside a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i >= end) fail("a string that is never closed");
            const char e = s[i++];
            switch (e) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                char32_t ch = hex4();
                if (ch >= 0xD800 && ch <= 0xDBFF) {
                    if (i + 2 > end || s[i] != '\\' || s[i + 1] != 'u') fail("a lone surrogate");
                    i += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate");
                    ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
                } else if (ch >= 0xDC00 && ch <= 0xDFFF) {
                    fail("a lone surrogate");
                }
                console::append_utf8(out, ch);
                break;
            }
            default: fail("an unknown escape");
            }
        }
    }
    // A value as its text: strings unescaped, numbers and true/false as
    // written, null empty.
    void value_into(std::string& out) {
        skip_space();
        if (i >= end) fail("expected a value");
        const char c = s[i];
        if (c == '"') return string_into(out);
        if (c == '{' || c == '[') fail("a nested object or array (a field holds one text)");
        if (s.compare(i, 4, "null") == 0) { i += 4; return; }
        if (s.compare(i, 4, "true") == 0) { out += "true"; i += 4; return; }
        if (s.compare(i, 5, "false") == 0) { out += "false"; i += 5; return; }
        // A number: -?digits[.digits][e[+-]digits]
        const size_t start = i;
        if (i < end && s[i] == '-') ++i;
        const size_t digits = i;
        while (i < end && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == digits) fail("expected a value");
        if (i < end && s[i] == '.') {
            ++i;
            const size_t frac = i;
            while (i < end && s[i] >= '0' && s[i] <= '9') ++i;
            if (i == frac) fail("a broken number");
        }
        if (i < end && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < end && (s[i] == '+' || s[i] == '-')) ++i;
            const size_t exp = i;
            while (i < end && s[i] >= '0' && s[i] <= '9') ++i;
            if (i == exp) fail("a broken number");
        }
        out.append(s, start, i - start);
    }
};

}  // namespace

// The first object fixes the headings and their order. Every later object must have exactly those
// keys, in any order, or the file is refused. Values are appended cell by cell in heading order,
// and each row's source line is kept in table.lines. A leading byte order mark is skipped and
// blank lines are passed over.
Table read_jsonl(const std::string& bytes, const std::string& shown, size_t max_rows) {
    Table table;
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    uint32_t line = 0;
    bool first = true;
    std::vector<std::string> values;
    std::vector<bool> seen;
    std::string key;
    while (pos < bytes.size()) {
        ++line;
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        LineParser p{bytes, pos, end, shown + ": line " + std::to_string(line) + ": ", pos};
        const size_t next = end + 1;
        p.skip_space();
        if (p.i == end) {
            pos = next;
            continue;
        }
        p.expect('{', "an object");
        // Later rows get one empty value and one unseen flag per heading; the first row instead
        // grows values as its keys appear.
        if (!first) {
            values.assign(table.columns(), std::string());
            seen.assign(table.columns(), false);
        }
        bool more = !p.at('}');
        while (more) {
            key.clear();
            p.string_into(key);
            p.expect(':', "':'");
            // Each key of the first row becomes a heading, and a repeat is refused by scanning the
            // headings so far.
            if (first) {
                for (const std::string& h : table.headings)
                    if (h == key) p.fail("the key \"" + key + "\" twice");
                table.headings.push_back(key);
                values.emplace_back();
                p.value_into(values.back());
            } else {
                size_t k = 0;
                while (k < table.columns() && table.headings[k] != key) ++k;
                // A key outside the first row's set is refused, naming the row number it would get
                // (counting from 1) and its line.
                if (k == table.columns())
                    throw Refusal(shown + ": row " + std::to_string(table.rows() + 1) + " (line " +
                                  std::to_string(line) + ") has the key \"" + key +
                                  "\", which the first row has not");
                if (seen[k]) p.fail("the key \"" + key + "\" twice");
                seen[k] = true;
                p.value_into(values[k]);
            }
            if (p.at(',')) {
                ++p.i;
            } else {
                more = false;
            }
        }
        p.expect('}', "',' or '}'");
        p.skip_space();
        if (p.i != end) p.fail("text after the object");
        // Every heading must have been seen; the first one missing is named, with its column
        // counted from 1.
        if (!first) {
            for (size_t k = 0; k < seen.size(); ++k)
                if (!seen[k])
                    throw Refusal(shown + ": row " + std::to_string(table.rows() + 1) + " (line " +
                                  std::to_string(line) + ", column " + std::to_string(k + 1) +
                                  ") lacks the key \"" + table.headings[k] + "\"");
        }
        // Checked after the closing brace, so {} as the first object is refused; a later {} fails
        // the missing-key check above instead.
        if (first && table.headings.empty()) p.fail("an object without keys");
        first = false;
        for (const std::string& v : values) {
            table.text += v;
            table.end_cell();
        }
        // Emptied after each row; later rows reassign it to the column count before reading.
        values.clear();
        table.lines.push_back(line);
        // The row past max_rows is kept before stopping, so the table holds at most max_rows + 1
        // rows.
        if (table.rows() > max_rows) break;
        pos = next;
    }
    // first is still true only when no non-blank line was found.
    if (first) throw Refusal(shown + ": empty, not even one object");
    return table;
}

}  // namespace korvalis_data

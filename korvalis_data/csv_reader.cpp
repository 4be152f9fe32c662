// The CSV and TSV readers.
#include <string>
#include <vector>

#include "korvalis_data/commands.h"
#include "korvalis_data/text_readers.h"

namespace korvalis_data {

namespace {

// Returns 3 when the input starts with the UTF-8 byte order mark EF BB BF, else 0; an input
// shorter than 3 bytes compares unequal and gives 0.
size_t skip_bom(const std::string& bytes) {
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// Collects rows: the first becomes the headings, every later one must have
// as many values.
struct RowCollector {
    // Heading values go to table.headings, and data values are built straight into table.text.
    Table table;
    // A reference to the caller's name for the input, used only in refusal messages, so the string
    // must outlive the collector.
    const std::string& shown;
    size_t max_rows;
    bool header_done = false;
    // The values ended so far in the current row; end_row resets it, and it doubles as the 0-based
    // index of the next value.
    size_t values_in_row = 0;
    std::string heading;  // the heading row's value being built
    // The line where the current row began; a quoted value can span lines, so messages name this
    // line rather than the line where the row ended.
    uint32_t row_line = 1;

    RowCollector(const std::string& s, size_t limit) : shown(s), max_rows(limit) {}

    // Heading values are built in `heading` and copied into headings when they end; data values
    // are appended to table.text directly.
    std::string& current() { return header_done ? table.text : heading; }
    size_t cell_start() const { return table.ends.empty() ? 0 : table.ends.back(); }

    // The extra-value check runs before end_cell, so a value past the last heading is never
    // stored: with 3 headings, the fourth value arrives with values_in_row == 3 and is refused.
    void end_value(uint32_t line) {
        if (!header_done) {
            table.headings.push_back(heading);
            heading.clear();
        } else {
            if (values_in_row == table.columns())
                throw Refusal(shown + ": row " + std::to_string(table.rows() + 1) + " (line " +
                              std::to_string(row_line) + ") has more values than the heading row's " +
                              std::to_string(table.columns()));
            table.end_cell();
        }
        ++values_in_row;
        (void)line;
    }
    // Returns false when enough rows have been read.
    bool end_row(uint32_t next_line) {
        // The first call only closes the heading row. Later rows with fewer values are refused
        // here, because too many were already caught in end_value.
        if (!header_done) {
            header_done = true;
        } else {
            if (values_in_row != table.columns())
                throw Refusal(shown + ": row " + std::to_string(table.rows() + 1) + " (line " +
                              std::to_string(row_line) + ") has " + std::to_string(values_in_row) +
                              " values, the heading row " + std::to_string(table.columns()));
            table.lines.push_back(row_line);
        }
        values_in_row = 0;
        // next_line is the line just past the line end, where the next row starts.
        row_line = next_line;
        return table.rows() <= max_rows;
    }
};

std::string where(const std::string& shown, uint32_t line, size_t column) {
    return shown + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

}  // namespace

Table read_csv(const std::string& bytes, const std::string& shown, size_t max_rows) {
    RowCollector rows(shown, max_rows);
    // Data text never grows past the input, since values are copied or shrink (a doubled quote
    // becomes one).
    rows.table.text.reserve(bytes.size());
    size_t i = skip_bom(bytes);
    const size_t n = bytes.size();
    uint32_t line = 1;
    // Refuses an input that is empty or holds only the byte order mark.
    if (i == n) throw Refusal(shown + ": empty, not even a heading row");
    while (i < n) {
        // One value, then a comma, a line end or the end of the input.
        const size_t column = rows.values_in_row + 1;
        std::string& out = rows.current();
        if (bytes[i] == '"') {
            // Kept because `line` advances inside the quotes, so an unclosed quote is reported
            // where it opened.
            const uint32_t opened = line;
            ++i;
            while (true) {
                if (i == n) throw Refusal(where(shown, opened, column) + "a quote that is never closed");
                const char c = bytes[i];
                if (c == '"') {
                    // A doubled quote inside quotes stands for one: "a""b" gives a"b.
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        out.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // LF counts a line, and CR counts only when no LF follows, so CR LF counts once.
                if (c == '\n' || (c == '\r' && (i + 1 >= n || bytes[i + 1] != '\n'))) ++line;
                out.push_back(c);
                ++i;
            }
            // After the closing quote only a comma, a line end or the end may follow: "ab"c is
            // refused.
            if (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n')
                throw Refusal(where(shown, line, column) + "text after a closing quote");
        } else {
            const size_t start = i;
            // An empty line yields one empty value here, so it passes only when the heading row
            // has a single column.
            while (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') {
                if (bytes[i] == '"')
                    throw Refusal(where(shown, line, column) + "a quote inside a value that does not start with one");
                ++i;
            }
            out.append(bytes, start, i - start);
        }
        rows.end_value(line);
        if (i == n) break;
        if (bytes[i] == ',') {
            ++i;
            // "a,b," at the very end gives an empty third value; without this the trailing comma
            // would leave it unrecorded.
            if (i == n) {  // a last empty value, then the end
                rows.end_value(line);
                break;
            }
            continue;
        }
        // A line end: CR LF, LF or CR.
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        ++i;
        ++line;
        // When end_row reports enough rows, the table is returned with what was read so far.
        if (!rows.end_row(line)) return std::move(rows.table);
    }
    // Only an input without a final line end leaves values pending; a trailing line end has
    // already closed the row, so no empty row is added.
    if (rows.values_in_row > 0) rows.end_row(line);
    return std::move(rows.table);
}

Table read_tsv(const std::string& bytes, const std::string& shown, size_t max_rows) {
    RowCollector rows(shown, max_rows);
    rows.table.text.reserve(bytes.size());
    size_t i = skip_bom(bytes);
    const size_t n = bytes.size();
    uint32_t line = 1;
    if (i == n) throw Refusal(shown + ": empty, not even a heading row");
    while (i < n) {
        std::string& out = rows.current();
        while (i < n && bytes[i] != '\t' && bytes[i] != '\r' && bytes[i] != '\n') {
            char c = bytes[i++];
            // A backslash as the last byte is kept as itself. A backslash before a real line end
            // is also kept, and the line end still ends the row.
            if (c == '\\' && i < n) {
                switch (bytes[i]) {
                case 't': c = '\t'; ++i; break;
                case 'n': c = '\n'; ++i; break;
                case 'r': c = '\r'; ++i; break;
                // A doubled backslash gives one, because c already holds the backslash.
                case '\\': ++i; break;
                default: break;  // any other backslash is itself
                }
            }
            out.push_back(c);
        }
        rows.end_value(line);
        if (i == n) break;
        if (bytes[i] == '\t') {
            ++i;
            if (i == n) {
                rows.end_value(line);
                break;
            }
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        ++i;
        ++line;
        if (!rows.end_row(line)) return std::move(rows.table);
    }
    if (rows.values_in_row > 0) rows.end_row(line);
    return std::move(rows.table);
}

}  // namespace korvalis_data

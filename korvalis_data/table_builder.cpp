// The values of every reader, made into the table an import takes.
#include "korvalis_data/table_builder.h"

#include <cstring>

#include "console/text/translation.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

namespace {

// True only for one to four ASCII digits, so the number parsed from it in define_columns is at
// most 9999 and stoul cannot overflow.
bool all_digits(const std::string& s) {
    if (s.empty() || s.size() > 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Folds only A to Z, by adding 32; every other byte, including any byte of a non-ASCII character,
// must match exactly.
bool same_ascii_case_blind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Holds references, not copies: the counts that keep_value and end_row add to rules_ (truncated,
// filled, count_cut) reach the caller's ImportRules.
TableBuilder::TableBuilder(const std::string& shown, ImportRules& rules, Faults& faults)
    : shown_(shown), rules_(rules), faults_(faults) {}

// rows_ counts the data rows already ended, so rows_ + 1 is the row being built; both numbers are
// shown from 1, and the heading only when it is there and not empty.
std::string TableBuilder::place(size_t column) const {
    if (column < table_.headings.size() && !table_.headings[column].empty())
        return console::format_text(_("row %zu, column %zu (%s)"), rows_ + 1, column + 1, table_.headings[column].c_str());
    return console::format_text(_("row %zu, column %zu"), rows_ + 1, column + 1);
}

// The column goes through count_column_ when one is set, and `extra` is added after that mapping,
// not before.
void TableBuilder::fault(uint32_t line, uint32_t column, const std::string& message, uint32_t extra) {
    faults_.add(line, (count_column_ ? count_column_(column) : column) + extra, message);
}

// Builds pick_, one entry per raw input column: its place in the table, or -1 when dropped. With
// raw headings a, b, c and --columns c,a, pick_ becomes {1, -1, 0}, the headings c, a, and
// reordered_ is set.
void TableBuilder::define_columns(size_t raw_count, uint32_t line) {
    (void)line;
    if (rules_.no_header) {
        if (!rules_.headings.empty()) {
            raw_headings_ = rules_.headings;
        } else {
            raw_headings_.clear();
            for (size_t i = 0; i < raw_count; ++i) raw_headings_.push_back(std::to_string(i + 1));
        }
    }
    pick_.assign(raw_count, -1);
    if (rules_.columns.empty()) {
        for (size_t i = 0; i < raw_count; ++i) pick_[i] = static_cast<int>(i);
        table_.headings = raw_headings_;
    } else {
        size_t last = 0;
        for (size_t i = 0; i < rules_.columns.size(); ++i) {
            const std::string& want = rules_.columns[i];
            size_t raw = raw_count;
            // An exact match over all headings wins, then a case-blind one, then a column number,
            // so a heading literally named "2" is taken before the second column.
            for (size_t k = 0; k < raw_count && raw == raw_count; ++k)
                if (raw_headings_[k] == want) raw = k;
            for (size_t k = 0; k < raw_count && raw == raw_count; ++k)
                if (same_ascii_case_blind(raw_headings_[k], want)) raw = k;
            if (raw == raw_count && all_digits(want)) {
                const size_t n = std::stoul(want);
                if (n >= 1 && n <= raw_count) raw = n - 1;
            }
            if (raw == raw_count)
                throw Refusal(console::format_text(_("%s: --columns: no column %s among the %zu of the input"), shown_.c_str(),
                                                   want.c_str(), raw_count));
            // Refused even when two names reach the same column in different spellings, such as
            // "A" and "1".
            if (pick_[raw] >= 0) throw Refusal(console::format_text(_("%s: --columns names column %s twice"), shown_.c_str(), want.c_str()));
            pick_[raw] = static_cast<int>(i);
            // Once a pick lies left of the one before, values arrive out of table order and must
            // wait in row_cells_ until end_row.
            if (i > 0 && raw < last) reordered_ = true;
            last = raw;
            table_.headings.push_back(raw_headings_[raw]);
        }
    }
    // --widths must give one length per chosen column, not per input column.
    if (!rules_.widths.empty() && rules_.widths.size() != table_.columns())
        throw Refusal(console::format_text(_("%s: --widths gives %zu lengths, the input has %zu columns"), shown_.c_str(),
                                           rules_.widths.size(), table_.columns()));
    row_cells_.assign(table_.columns(), std::string());
    headings_done_ = true;
}

// The value is the tail of table_.text from `start`, converted there in place, so only one copy of
// the table is held.
void TableBuilder::keep_value(size_t raw_column, size_t start, uint32_t line, uint32_t column) {
    const size_t c = static_cast<size_t>(pick_[raw_column]);
    std::string& text = table_.text;
    // Into the code page where it lies: a character never takes more bytes
    // in the code page than in UTF-8 (a byte that is not UTF-8 one ? at
    // most), so the table is not held twice.
    // Printable ASCII is the same in the code page: most values pass as
    // they are.
    const std::string_view value = std::string_view(text).substr(start);
    bool plain = true;
    for (const char ch : value) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u >= 0x7F) {
            plain = false;
            break;
        }
    }
    if (!plain) {
        converted_.clear();
        bad_.clear();
        if (!to_code_page(value, converted_, rules_.how, bad_))
            fault(line, column,
                  console::format_text(_("%s: the value holds %s; %s"), place(c).c_str(), bad_.c_str(),
                                       replace_hint(rules_.how).c_str()),
                  static_cast<uint32_t>(converted_.size()));
        if (converted_.size() <= value.size()) {
            std::memcpy(&text[start], converted_.data(), converted_.size());
            text.resize(start + converted_.size());
        } else {
            text.replace(start, std::string::npos, converted_);
        }
    }
    // The length tested is the value's byte count after conversion; without --truncate the value
    // is faulted but kept whole.
    if (c < rules_.widths.size()) {
        const size_t n = text.size() - start;
        const auto width = static_cast<size_t>(rules_.widths[c]);
        if (n > width) {
            if (rules_.truncate) {
                text.resize(start + width);
                ++rules_.truncated;
                rules_.count_cut(c);
            } else {
                fault(line, column,
                      console::format_text(_("%s: a value of %zu characters, the field holds %zu; --truncate cuts it"),
                                          place(c).c_str(), n, width));
            }
        }
    }
    // In table order the cell can end where it lies; out of order it moves to its column's slot
    // and leaves text as it was.
    if (reordered_) {
        row_cells_[c].assign(text, start, std::string::npos);
        text.resize(start);
    } else {
        table_.end_cell();
    }
}

// The reader appends a value's bytes and then calls this; heading-row values go to raw_headings_
// instead of the table.
void TableBuilder::end_value(uint32_t line, uint32_t column) {
    std::string& text = table_.text;
    if (heading_row()) {
        raw_headings_.push_back(scratch_);
        scratch_.clear();
        ++in_row_;
        return;
    }
    const size_t start = value_start_;
    // With --no-header the column count is unknown until the first row ends, so its values are
    // held with their places and replayed by end_row.
    if (!headings_done_) {  // --no-header: the first row waits for the number of columns
        held_.emplace_back(text, start, std::string::npos);
        held_at_.emplace_back(line, column);
        text.resize(start);
        ++in_row_;
        return;
    }
    const size_t raw = in_row_++;
    // The destructor runs on each return below and during unwinding, so value_start_ never points
    // into a discarded value.
    struct Mark {  // the next value starts where this one ends, whatever it did
        TableBuilder& b;
        ~Mark() { b.value_start_ = b.table_.text.size(); }
    } mark{*this};
    // Values past the last column are dropped, with one fault per row, since row_too_long_ resets
    // only in end_row.
    if (raw >= pick_.size()) {
        if (!row_too_long_)
            fault(line, column,
                  console::format_text(_("row %zu has more values than the heading row's %zu"), rows_ + 1, pick_.size()));
        row_too_long_ = true;
        text.resize(start);
        return;
    }
    if (pick_[raw] < 0) {
        text.resize(start);
        return;
    }
    keep_value(raw, start, line, column);
}

// Returns false once the table holds more than max_rows rows: with max_rows 5000 the 5001st row is
// still kept, and the caller stops reading.
bool TableBuilder::end_row(uint32_t line) {
    if (heading_row()) {
        define_columns(raw_headings_.size(), line);
        in_row_ = 0;
        value_start_ = table_.text.size();
        return true;
    }
    if (!headings_done_) {
        // Given headings say how many columns there are; the first row is
        // held to them like any other (--fill pads it).
        define_columns(rules_.headings.empty() ? held_.size() : rules_.headings.size(), line);
        std::vector<std::string> held;
        held.swap(held_);
        in_row_ = 0;
        for (size_t i = 0; i < held.size(); ++i) {
            table_.text += held[i];
            end_value(held_at_[i].first, held_at_[i].second);
        }
        held_at_.clear();
    }
    const size_t raw_count = pick_.size();
    // Padding goes through keep_value with an empty value, so a short row still gets its
    // conversion and width handling, and later rows keep their columns aligned.
    if (in_row_ < raw_count) {
        if (!rules_.fill)
            faults_.add(line, 1,
                  console::format_text(_("row %zu has %s, the heading row %zu; --fill pads a short row"), rows_ + 1,
                                      counted(in_row_, "value", "values").c_str(), raw_count));
        // Padded either way, so that the later rows' columns stay in place.
        for (size_t r = in_row_; r < raw_count; ++r) {
            if (pick_[r] < 0) continue;
            if (rules_.fill) ++rules_.filled;
            keep_value(r, table_.text.size(), line, 1);
            value_start_ = table_.text.size();
        }
    }
    // Appends the held cells in table order, then empties each slot for the next row.
    if (reordered_) {
        for (std::string& cell : row_cells_) {
            table_.text += cell;
            table_.end_cell();
            cell.clear();
        }
    }
    table_.lines.push_back(line);
    ++rows_;
    in_row_ = 0;
    row_too_long_ = false;
    value_start_ = table_.text.size();
    return table_.rows() <= rules_.max_rows;
}

// Refused when not even a heading row ended; the table is moved out, so finish is called once.
Table TableBuilder::finish() {
    if (!headings_done_) throw Refusal(console::format_text(_("%s: empty, not even a heading row"), shown_.c_str()));
    return std::move(table_);
}

}  // namespace korvalis_data

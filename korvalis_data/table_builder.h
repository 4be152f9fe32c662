// What every reader of an import feeds its values into: the heading row or
// made-up headings (--no-header, --headings), the columns chosen and their
// order (--columns), short rows padded (--fill), each value turned into the
// code page as it ends (--closest, --replace-unknown) and held to its
// field's length where that is known before reading (--widths, --append;
// --truncate cuts). What does not fit is a fault with its line and column;
// reading goes on, so that every fault is reported at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvalis_data/code_page_text.h"
#include "korvalis_data/faults.h"
#include "korvalis_data/table.h"

namespace korvalis_data {

struct ImportRules {
    size_t max_rows = 5000;
    bool no_header = false;
    std::vector<std::string> headings;  // --headings, UTF-8 (no heading row then)
    std::vector<std::string> columns;   // --columns: names or numbers, in the order wanted
    bool fill = false;
    bool truncate = false;
    std::vector<int> widths;            // by chosen column; empty: not known before reading
    Conversion how;
    size_t filled = 0;                  // values added by --fill
    size_t truncated = 0;               // values cut by --truncate
    std::vector<size_t> cuts;           // of them, by chosen column
    void count_cut(size_t column) {
        if (cuts.size() <= column) cuts.resize(column + 1);
        ++cuts[column];
    }
};

class TableBuilder {
public:
    TableBuilder(const std::string& shown, ImportRules& rules, Faults& faults);

    // The size of the input: the cells never take more, so their buffer is
    // made that big at once instead of growing by doubling.
    void expect_bytes(size_t n) { table_.text.reserve(n); }
    // Where the reader appends the bytes (UTF-8) of the value it reads.
    std::string& value() { return heading_row() ? scratch_ : table_.text; }
    // The value that began at line:column (1-based; 0 where the input has
    // no lines) is complete.
    void end_value(uint32_t line, uint32_t column);
    // The row that began on `line` is complete. False once more rows than
    // the limit were read (the import refuses the table then anyway).
    bool end_row(uint32_t line);
    size_t values_in_row() const { return in_row_; }
    // A fault of the reader's own at line:column of the row being read
    // (`extra` characters further on).
    void fault(uint32_t line, uint32_t column, const std::string& message, uint32_t extra = 0);
    // A reader of lines gives byte offsets for the columns, and the function
    // that counts an offset's characters from its line's start: columns are
    // counted only for the faults that need one, not for every value.
    void columns_from(std::function<uint32_t(uint32_t offset)> count) { count_column_ = std::move(count); }

    // The table (headings UTF-8, cells in the code page); refused when there
    // is not even a heading row.
    Table finish();

    // "row R, column C (HEADING)" of the row being read, for messages.
    std::string place(size_t column) const;

private:
    bool heading_row() const { return !headings_done_ && !rules_.no_header; }
    void define_columns(size_t raw_count, uint32_t line);
    void keep_value(size_t raw_column, size_t start, uint32_t line, uint32_t column);

    const std::string& shown_;
    ImportRules& rules_;
    Faults& faults_;
    Table table_;
    std::string scratch_;
    std::string converted_, bad_;    // keep_value's buffers, kept for their room
    std::function<uint32_t(uint32_t)> count_column_;
    std::vector<std::string> raw_headings_;
    bool headings_done_ = false;
    std::vector<int> pick_;          // raw column -> chosen column, or -1
    bool reordered_ = false;
    size_t in_row_ = 0;              // values of the row so far
    size_t value_start_ = 0;         // where in the text the value being read starts
    bool row_too_long_ = false;
    // --no-header: the first row, held until the number of columns is known.
    bool first_row_held_ = false;
    std::vector<std::string> held_;
    std::vector<std::pair<uint32_t, uint32_t>> held_at_;
    // --columns in another order: the row's chosen cells until its end.
    std::vector<std::string> row_cells_;
    std::vector<bool> row_has_;
    size_t rows_ = 0;
};

}  // namespace korvalis_data

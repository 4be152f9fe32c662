// A table read from an input file before it becomes a database: headings
// (UTF-8) and rows of cells (in the code page once the reader's builder has
// them), every cell's bytes kept one after another in one buffer (5000 rows
// of 9 cells cost a few hundred kilobytes, not a string each), and the
// input line of each row for messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korvalis_data {

struct Table {
    std::vector<std::string> headings;
    std::string text;                // the cells' bytes, row after row
    std::vector<uint32_t> ends;      // end offset in text of each cell
    std::vector<uint32_t> lines;     // input line where each row starts
    bool lines_meaningful = true;    // false for a table of an SQLite file

    size_t columns() const { return headings.size(); }
    size_t rows() const { return lines.size(); }
    std::string_view cell(size_t row, size_t column) const {
        const size_t i = row * columns() + column;
        const uint32_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
    // The cell being built is text past the last end.
    void end_cell() { ends.push_back(static_cast<uint32_t>(text.size())); }

    // Cuts every cell to its column's width in one pass; returns how many
    // were cut.
    size_t cut_cells(const std::vector<int>& widths) {
        size_t cut = 0, write = 0;
        uint32_t begin = 0;
        const size_t n = columns();
        for (size_t i = 0; i < ends.size(); ++i) {
            size_t length = ends[i] - begin;
            const auto width = static_cast<size_t>(widths[i % n]);
            if (length > width) {
                length = width;
                ++cut;
            }
            if (length > 0) std::memmove(&text[write], &text[begin], length);
            write += length;
            begin = ends[i];
            ends[i] = static_cast<uint32_t>(write);
        }
        text.resize(write);
        return cut;
    }
};

// What an SQLite file written by export says about the database it came
// from: enough to rebuild the form file byte for byte.
struct SavedLayout {
    bool present = false;
    std::string header;              // UTF-8
    int field_count = 0;
    int lengths[10] = {};            // [1..9]
    std::string headings[10];        // [1..9], UTF-8
};

}  // namespace korvalis_data

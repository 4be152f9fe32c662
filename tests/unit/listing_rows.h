// A database in memory for the rules' tests (listing, sorting, searching,
// the model): a layout and rows whose fields the test writes as texts
// (UTF-8 in the test, code page in the row).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"

namespace listing_rows {

inline void clear() {
    Database::block_limit = -1;
    Database::clear_rows();
    Database::reset();
}

// At most max_fields lengths; the loop's bound says so to the optimiser too.
inline void lay_out(const std::vector<int>& lengths) {
    ASSERT_LE(lengths.size(), static_cast<size_t>(max_fields));
    Database::layout.field_count = static_cast<uint8_t>(lengths.size());
    for (size_t i = 0; i < lengths.size() && i < static_cast<size_t>(max_fields); ++i)
        Database::layout.lengths[i + 1] = static_cast<uint8_t>(lengths[i]);
    Database::layout.compute_starts();
}

// Appends a row holding the fields' texts (each cut to its field's length,
// the rest of the field blank).
inline void add_row(const std::vector<std::string>& fields_utf8) {
    ASSERT_TRUE(Database::can_add_row());
    Database::current_row = Database::row_count = Database::row_count + 1;
    Database::add_blank_row();
    Row& row = Database::rows[Database::row_count];
    for (size_t f = 0; f < fields_utf8.size(); ++f) {
        const std::string text = console::utf8_to_cp437(fields_utf8[f]);
        const int field = static_cast<int>(f) + 1;
        for (int k = 0; k < Database::layout.lengths[field] && k < static_cast<int>(text.size()); ++k)
            row.at(Database::layout.starts[field] + k) = static_cast<uint8_t>(text[static_cast<size_t>(k)]);
    }
    Database::current_row = 1;
}

// Field f of row r as UTF-8, blanks included.
inline std::string field(int r, int f) { return console::cp437_to_utf8(Database::rows[r].field_text(f)); }

}  // namespace listing_rows

// The search's rules: case folding, finding the next occurrence from the
// last one on, and replacing one occurrence inside its field.
#include "korvalis/editing/search.h"

#include <array>
#include <cstring>

#include "korvalis/model/database.h"
#include "korvalis/editing/field_splice.h"
#include "korvalis/editing/search_filter.h"

namespace {

// Every code maps to itself except a-z, which are raised to A-Z, and the four entries set below.
// The table is built at compile time, so folding costs one lookup per byte.
constexpr std::array<uint8_t, 256> make_fold_table() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<uint8_t>(c - 'a' + 'A');
    t[130] = 144;  // é É
    t[160] = 143;  // á Á
    t[148] = 153;  // ö Ö
    t[129] = 154;  // ü Ü
    return t;
}
constexpr std::array<uint8_t, 256> fold_table = make_fold_table();

// The searched area of a field search (its length) or of the whole line.
int area_width(int field) {
    const FieldLayout& layout = Database::layout;
    // Field 0 is the whole line. A field number outside 1..max_fields gives 0, so find_next_match
    // then rejects every text.
    if (field == 0) return layout.line_width;
    if (field < 1 || field > max_fields) return 0;
    return layout.lengths[field];
}

// Offset of the first occurrence of `needle` (already folded) in the
// folded `hay`, or -1.
int find_folded(const uint8_t* hay, int hay_len, const std::string& needle) {
    const int n = static_cast<int>(needle.size());
    // hay_len never exceeds row_width, because find_next_match clamps the searched columns to
    // row_width.
    uint8_t folded[row_width];
    for (int i = 0; i < hay_len; ++i) folded[i] = fold_table[hay[i]];
    const uint8_t first = static_cast<uint8_t>(needle[0]);
    // Needs a non-empty needle, which find_next_match guarantees. The scan runs left to right, so
    // the leftmost hit wins: hay "ABAB" with needle "BA" gives 1.
    for (int i = 0; i + n <= hay_len; ++i)
        if (folded[i] == first && std::memcmp(folded + i, needle.data(), n) == 0) return i;
    return -1;
}

}  // namespace

uint8_t fold_char(uint8_t code) { return fold_table[code]; }

std::string fold_case(const std::string& text) {
    std::string out = text;
    // Folding keeps the length, so positions in folded text are positions in the original.
    for (char& c : out) c = static_cast<char>(fold_table[static_cast<uint8_t>(c)]);
    return out;
}

bool find_next_match() {
    const FieldLayout& layout = Database::layout;
    const int field = SearchState::field;
    const std::string& needle = SearchState::text;
    const int area = area_width(field);
    // Returns before SearchState is touched, so the stored row and position survive.
    if (needle.empty() || static_cast<int>(needle.size()) > area) return false;

    const bool filtered = SearchFilter::active();
    // A new text starts at the first row, column 0. Otherwise, unless keep_row is set, the search
    // starts at the grid's or the filtered list's current row and keeps the stored position.
    if (SearchState::restart) {
        SearchState::restart = false;
        SearchState::row = Database::first_row;
        SearchState::position = 0;
    } else if (!SearchState::keep_row) {
        SearchState::row = filtered ? SearchFilter::current_row() : Database::current_row;
    }

    int32_t r = SearchState::row;
    int q = SearchState::position;  // searched after this position in the first row
    if (r < 1) {
        r = 1;
        q = 0;
    }
    // q applies only to the first row searched; every later row is searched from its start.
    for (; r <= Database::row_count; ++r, q = 0) {
        if (filtered) {
            const int32_t fitting = SearchFilter::first_fitting_from(r);
            if (fitting == 0) break;
            // A jump to a later fitting row also drops q, since that row was not searched at all.
            if (fitting != r) {
                r = fitting;
                q = 0;
            }
        }
        const Row& row = Database::rows[r];
        int first_column, last_column;
        // Columns are 1-based. Example: a field starting at column 10 with length 8 and q=3 is
        // searched over columns 13..17.
        if (field == 0) {
            first_column = q + 1;
            last_column = q + layout.line_width;
        } else {
            first_column = layout.starts[field] + q;
            last_column = layout.starts[field] + layout.lengths[field] - 1;
        }
        if (last_column > row_width) last_column = row_width;
        const int width = last_column - first_column + 1;
        if (width < static_cast<int>(needle.size())) continue;
        const int at = find_folded(row.chars + first_column - 1, width, needle);
        if (at >= 0) {
            SearchState::row = r;
            // Stored 1-based, relative to the area: q=0 and at=4 give 5. The next call starts one
            // column past the match's start, so overlapping occurrences are found too.
            SearchState::position = static_cast<uint8_t>(q + at + 1);
            return true;
        }
    }
    // Cleared so that a later search without a new text starts at the beginning of its row.
    SearchState::position = 0;
    return false;
}

int match_column() {
    const int field = SearchState::field;
    // A field search stores its position relative to the field. Example: a field starting at
    // column 10 with position 3 gives column 12.
    const int offset = field >= 1 && field <= max_fields ? Database::layout.starts[field] - 1 : 0;
    return SearchState::position + offset;
}

void replace_match() {
    int field = SearchState::field;
    int q = SearchState::position;
    if (field == 0) {
        // The whole-line search: the field under the match's first column.
        field = field_at_column(q);
        if (field == 0) return;
        // Converts the line column into a field-relative one: a match at column 12 in a field
        // starting at column 10 becomes 3.
        q = q - Database::layout.starts[field] + 1;
    }
    Row& row = Database::work_row;
    // The length cut out equals the search text's size, because the folded text has the same
    // length as the stored match.
    const std::string replaced = splice_field_text(row.field_text(field), q,
                                                   static_cast<int>(SearchState::text.size()),
                                                   SearchState::replace_text);
    put_field_text(row, field, replaced);
    Database::store_work_row(Database::current_row);
}

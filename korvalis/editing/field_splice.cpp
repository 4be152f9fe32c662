// Field-sized text surgery for the replace and copy commands.
#include "korvalis/editing/field_splice.h"

// Fields are tried from 1 upward, with at most max_fields of them. Each field covers [start, start
// + length). With starts[1] = 1 and lengths[1] = 10, column 10 gives field 1 and column 11, the
// separator, gives 0.
int field_at_column(int column) {
    const FieldLayout& layout = Database::layout;
    for (int f = 1; f <= layout.field_count && f <= max_fields; ++f)
        if (column >= layout.starts[f] && column < layout.starts[f] + layout.lengths[f]) return f;
    return 0;
}

std::string splice_field_text(const std::string& text, int q, int remove, const std::string& insert) {
    std::string t = text;
    // A q below 1 is taken as the start, and a q past the end appends. For text "abc  ", q = 2,
    // remove 0 and insert "XY" give "aXYbc  ", which is then cut back to "aXYbc".
    const size_t at = q < 1 ? 0 : (static_cast<size_t>(q - 1) > t.size() ? t.size() : static_cast<size_t>(q - 1));
    t.erase(at, remove < 0 ? 0 : static_cast<size_t>(remove));
    t.insert(at, insert);
    t.resize(text.size(), ' ');
    return t;
}

void put_field_text(Row& row, int field, const std::string& text) {
    const FieldLayout& layout = Database::layout;
    const int start = layout.starts[field];
    const int length = layout.lengths[field];
    // Writing stops at the field's length, at the text's end, or at a column outside 1..row_width,
    // whichever comes first.
    for (int k = 0; k < length && k < static_cast<int>(text.size()); ++k) {
        const int column = start + k;
        if (column < 1 || column > row_width) break;
        row.at(column) = static_cast<uint8_t>(text[k]);
    }
}

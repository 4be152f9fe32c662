// The database's global state, its layout rules and the reset that puts
// the database and every command's remembered inputs back to their start.
#include "korvalis/model/database.h"

#include <cstring>

#include "korvalis/model/remembered_inputs.h"

namespace Database {

std::string identifier;
std::string header;
FieldLayout layout{};
int32_t row_count = 0;
int32_t current_row = 0;
int32_t first_row = 1;
Row work_row{};
uint8_t current_field = 1;
std::string data_file_name;
std::string form_file_name;
bool loaded = false;
bool data_changed = false;
bool form_changed = false;
bool files_deleted = false;

void reset() {
    current_row = 0;
    first_row = 1;
    row_count = 0;

    FilteredView::range_first = 1;
    FilteredView::range_last = 1;
    FilteredView::current = 0;
    FilteredView::first = 0;
    FilteredView::last = 0;
    list_cursor_row = 5;
    SearchState::text.clear();
    SearchState::replace_text.clear();
    FilteredView::mask.clear();
    count_text.clear();
    SearchState::field = 1;
    sum_field = 1;
    count_field = 1;
    sort_field = 1;
    FilteredView::mask_field = 1;
    sort_ascending = true;
    FilteredView::by_range = false;
    SearchState::keep_row = false;
    marked_text.clear();

    identifier.clear();
    header.clear();
    layout.field_count = 1;
    for (int i = 1; i <= max_fields; ++i) {
        layout.lengths[i] = 0;
        // A writer of the form file pads a heading with blanks to 80.
        layout.headings[i].clear();
    }
}

}  // namespace Database

void FieldLayout::compute_starts() {
    int t = 0;
    for (int i = 1; i <= field_count && i <= max_fields; ++i) {
        starts[i] = static_cast<uint8_t>(t + 1);
        t += lengths[i] + 1;
    }
    // The separator place after the last field counts, so fields that fill
    // all 80 columns give 81 here.
    line_width = static_cast<uint8_t>(t > row_width ? row_width : t);
}

std::string Row::field_text(int field) const {
    const FieldLayout& layout = Database::layout;
    const int start = layout.starts[field];
    int count = layout.lengths[field];
    // A layout never reaches past column 80; a damaged one reads blanks.
    if (start < 1 || start > row_width) return std::string(count, ' ');
    if (start + count - 1 > row_width) count = row_width - start + 1;
    return std::string(reinterpret_cast<const char*>(chars) + start - 1, count);
}

std::string Row::text(int width) const {
    if (width > row_width) width = row_width;
    if (width < 0) width = 0;
    return std::string(reinterpret_cast<const char*>(chars), width);
}

void Row::set_text(const std::string& s) {
    length = row_width;
    std::memset(chars, ' ', row_width);
    std::memcpy(chars, s.data(), s.size() < row_width ? s.size() : row_width);
}

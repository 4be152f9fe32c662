// Editing one field of the work row in place with the line editor. Every
// edit that does not end with Esc is kept, even when nothing was typed, and
// marks the data as changed.
#include <cstring>
#include <string>

#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {
namespace ascii = console::ascii;

// The field whose edit is running (0: none), for the way out from outside.
int field_in_edit = 0;
struct FieldInEdit {
    explicit FieldInEdit(int field) { field_in_edit = field; }
    ~FieldInEdit() { field_in_edit = 0; }
    FieldInEdit(const FieldInEdit&) = delete;
    FieldInEdit& operator=(const FieldInEdit&) = delete;
};

// The edited text put into the field of the work row as the grid keeps it:
// cut to the field's length, a number right-aligned while that is on; the
// empty table's placeholder becomes row 1. Returns the field's text when it
// was aligned (to be shown), else empty.
std::string keep_in_work_row(int field, const std::string& typed) {
    const FieldLayout& layout = Database::layout;
    const int length = layout.lengths[field];
    const int start = layout.starts[field];
    if (Database::row_count == 0) {
        Database::row_count = 1;
        GridRun::placeholder = false;
    }
    Row& row = Database::work_row;
    for (int c = start; c < start + length && c <= row_width; ++c) row.at(c) = ' ';
    std::string result = typed.substr(0, length);
    std::string shown;
    if (Settings::right_align && is_right_align_number(result)) {
        result = aligned_field_value(result, length, true);
        shown = result;
    }
    for (size_t i = 0; i < result.size() && start + static_cast<int>(i) <= row_width; ++i)
        row.at(start + static_cast<int>(i)) = static_cast<uint8_t>(result[i]);
    return shown;
}

}  // namespace

void edit_cell(int field) {
    const FieldLayout& layout = Database::layout;
    const int length = layout.lengths[field];

    std::string value = Database::work_row.field_text(field);
    value.erase(value.find_last_not_of(' ') + 1);
    LineEditor::text = value;

    shade_row(GridState::bar_column, GridState::bar_row, length, 3);
    set_text_color(15);
    set_text_background(3);
    {
        const FieldInEdit in_edit(field);
        LineEditor::edit(GridState::bar_column, GridState::bar_row, length, InputMode::any_text, ' ',
                         LineEditor::no_template, true, Settings::error_sound, false, false);
    }
    if (LineEditor::end_key == ascii::esc) return;

    const std::string aligned = keep_in_work_row(field, LineEditor::text);
    if (!aligned.empty()) {
        goto_xy(layout.starts[field], GridState::bar_row);
        write_text(aligned);
    }
    Database::data_changed = true;
}

bool keep_cell_being_typed() {
    if (field_in_edit == 0 || !LineEditor::edit_running()) return false;
    // The empty table's placeholder stands in slot 1, uncounted.
    const bool placeholder = Database::row_count == 0;
    const int32_t n = placeholder ? 1 : Database::current_row;
    if (n < 1 || Database::rows.slots[n] == nullptr) return false;
    keep_in_work_row(field_in_edit, LineEditor::text_so_far());
    if (std::memcmp(&Database::work_row, Database::rows.slots[n], sizeof(Row)) == 0) {
        if (placeholder) {
            Database::row_count = 0;
            GridRun::placeholder = true;
        }
        return false;
    }
    Database::store_work_row(n);
    Database::data_changed = true;
    return true;
}

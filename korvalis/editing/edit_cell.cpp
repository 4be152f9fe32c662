// Editing one field of the work row in place with the line editor. Every
// edit that does not end with Esc is kept, even when nothing was typed, and
// marks the data as changed.
#include <string>

#include "console/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {
namespace ascii = console::ascii;
}

void edit_cell(int field) {
    const FieldLayout& layout = Database::layout;
    const int length = layout.lengths[field];
    const int start = layout.starts[field];

    std::string value = Database::work_row.field_text(field);
    value.erase(value.find_last_not_of(' ') + 1);
    LineEditor::text = value;

    shade_row(GridState::bar_column, GridState::bar_row, length, 3);
    set_text_color(15);
    set_text_background(3);
    LineEditor::edit(GridState::bar_column, GridState::bar_row, length, InputMode::any_text, ' ',
                     LineEditor::no_template, true, Settings::error_sound, false, false);
    if (LineEditor::end_key == ascii::esc) return;

    // The empty table's placeholder becomes row 1.
    if (Database::row_count == 0) {
        Database::row_count = 1;
        GridRun::placeholder = false;
    }
    Row& row = Database::work_row;
    for (int c = start; c < start + length && c <= row_width; ++c) row.at(c) = ' ';
    std::string result = LineEditor::text.substr(0, length);
    if (Settings::right_align && is_right_align_number(result)) {
        result = aligned_field_value(result, length, true);
        goto_xy(start, GridState::bar_row);
        write_text(result);
    }
    for (size_t i = 0; i < result.size() && start + static_cast<int>(i) <= row_width; ++i)
        row.at(start + static_cast<int>(i)) = static_cast<uint8_t>(result[i]);
    Database::data_changed = true;
}

// Marking a run of characters of the current row, viewing the mark, copying
// it into a field, and inserting a blank row: commands of the grid's edit
// mode, reached when their key ends the current field's edit. The mark
// itself is `marked_text` (korvalis/model/remembered_inputs.h).
#pragma once

// Ctrl+K: marks characters of the work row from the cursor's column on.
void mark_text();
// Ctrl+N: shows the marked text until a key is pressed.
void view_marked_text();
// Ctrl+C: inserts the marked text into the field under the cursor, in the
// work row only; the table gets it with the next field edit that is kept.
void copy_marked_text();
// Ctrl+B: a blank row before the current row, under the bar.
void insert_blank_row();

// Screen row w of the marking window, which takes rows w + 1 and w + 2:
// below the bar for bar rows 5 to 8, above it for bar rows 9 to 22.
int mark_window_row(int bar_row);

// The grid keys whose commands arrive with later work: search and replace,
// marking and copying text, inserting a blank row, deleting the current row.
// The grid calls them here, in one place; until their commands land they do
// nothing.
#pragma once

void grid_replace_hook();        // Ctrl+A, edit mode
void grid_insert_row_hook();     // Ctrl+B, edit mode
void grid_copy_marked_hook();    // Ctrl+C, edit mode
void grid_search_hook();         // Ctrl+F, every mode
void grid_mark_text_hook();      // Ctrl+K, edit mode
void grid_find_next_hook();      // Ctrl+L, every mode
void grid_view_marked_hook();    // Ctrl+N, edit mode
void grid_delete_row_hook();     // Enter, delete mode

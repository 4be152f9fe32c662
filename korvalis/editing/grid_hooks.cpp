// The grid's editing keys, each calling its command: search and find-next
// (every mode), replace, marking, viewing and copying the mark, inserting a
// row (edit mode), deleting the current row (delete mode).
#include "korvalis/editing/grid_hooks.h"

#include "korvalis/editing/marking.h"
#include "korvalis/editing/record_delete.h"
#include "korvalis/editing/search.h"

void grid_replace_hook() { replace_command(); }
void grid_insert_row_hook() { insert_blank_row(); }
void grid_copy_marked_hook() { copy_marked_text(); }
void grid_search_hook() { search_dialog(); }
void grid_mark_text_hook() { mark_text(); }
void grid_find_next_hook() { show_next_match(); }
void grid_view_marked_hook() { view_marked_text(); }
void grid_delete_row_hook() { delete_current_row(); }

// Stand-ins for the grid's later commands; each is replaced here by a call
// to its command when that command lands.
#include "korvalis/editing/grid_hooks.h"

void grid_replace_hook() {}
void grid_insert_row_hook() {}
void grid_copy_marked_hook() {}
void grid_search_hook() {}
void grid_mark_text_hook() {}
void grid_find_next_hook() {}
void grid_view_marked_hook() {}
void grid_delete_row_hook() {}

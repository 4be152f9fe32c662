// What the commands remember from one use to the next about the database in
// memory: the search and replace settings, the filter, the list cursor, the
// fields last summed, counted and sorted by, the marked text. Their values
// belong to one database, so Database::reset puts them back to their start
// values; the commands that use them live in korvalis/editing/ and
// korvalis/listing/ and add their own state beside these.
#pragma once
#include <cstdint>
#include <string>

// Search and replace, shared by the grid, the filtered list and the count.
namespace SearchState {
extern uint8_t field;              // 0 = the whole line, else a field; start 1
extern std::string text;           // at most 30 characters, folded case
extern int32_t row;                // row of the last match
extern uint8_t position;           // 1-based position of the last match; 0 start of row
extern bool restart;               // the next search starts at the first row; start true
extern bool keep_row;              // set by the count command while it runs
extern std::string replace_text;   // at most 30 characters, as typed
extern bool ask_each;              // ask before each replacement; start true
}  // namespace SearchState

// The filter of the partial lists.
namespace FilteredView {
extern bool by_range;         // the kind last chosen: row range (true) or mask
extern std::string mask;      // at most 30 characters
extern uint8_t mask_field;    // 1-9
extern int32_t range_first;
extern int32_t range_last;
extern bool mask_on;          // only while a command works by mask
extern int32_t current;       // the pager's current matching row
extern int32_t first;         // the first matching row
extern int32_t last;          // the last matching row
extern int32_t count;         // matching rows, counted for the running command
}  // namespace FilteredView

// Screen row (5-22) of the bar in the mask-filtered pager.
extern uint8_t list_cursor_row;
// The fields last summed, counted and sorted by, and the text last counted.
extern uint8_t sum_field;
extern uint8_t count_field;
extern std::string count_text;
extern uint8_t sort_field;
extern bool sort_ascending;
// Whole table (false) or a part (true); kept across databases.
extern bool sort_part;
// The text marked in the grid for copying, at most 80 characters.
extern std::string marked_text;

// The one database korvalis works on, held wholly in memory: identifier,
// header, field layout, up to 5000 rows of 80 characters, the counters of
// the current row and the working range, and the change flags behind the
// save questions. Every command reads and changes this instance in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int max_rows = 5000;
constexpr int max_fields = 9;
constexpr int row_width = 80;
constexpr uint8_t field_separator = 0xB3;  // │ between two fields of a row

// One record: a length byte (always 80) and the 80 characters, exactly the
// 81 bytes a row occupies in its own storage block and in the data file.
struct Row {
    uint8_t length;
    uint8_t chars[row_width];  // column c is chars[c - 1]

    uint8_t& at(int column) { return chars[column - 1]; }
    uint8_t at(int column) const { return chars[column - 1]; }
    // The characters of field i (1-9) as the current layout places them:
    // lengths[i] characters from column starts[i], blanks included.
    std::string field_text(int field) const;
    // The first `width` characters.
    std::string text(int width = row_width) const;
    void set_text(const std::string& s);  // up to 80 characters, the rest blank
};
static_assert(sizeof(Row) == 81, "a row block is 81 bytes");

struct FieldLayout {
    uint8_t field_count;              // 1-9; 0 after Esc on the first field
    uint8_t lengths[max_fields + 1];  // [1..9]; 0 = not defined
    std::string headings[max_fields + 1];  // [1..9], at most 80 characters
    uint8_t starts[max_fields + 1];   // [1..9], derived
    uint8_t line_width;               // derived, at most 80

    // starts and line_width from the field count and the lengths.
    void compute_starts();
    // The grid opens only on a layout whose field 1 has a length.
    bool defined() const { return lengths[1] != 0; }
};

// Slots 1 to 5000, each owning one row's block while it is in use. Slots
// above the row count hold nothing meaningful.
struct RowTable {
    Row* slots[max_rows + 1];

    Row& operator[](int32_t n) { return *slots[n]; }
    const Row& operator[](int32_t n) const { return *slots[n]; }
};

namespace Database {

extern std::string identifier;  // at most 8 characters
extern std::string header;      // at most 80 characters
extern FieldLayout layout;
extern RowTable rows;
extern int32_t row_count;    // 0-5000; also the last row of the working range
extern int32_t current_row;  // 1-based; 0 or 1 with no rows
extern int32_t first_row;    // first row of the working range
extern Row work_row;         // working copy of the current row
extern uint8_t current_field;
extern std::string data_file_name;
extern std::string form_file_name;
extern bool loaded;
extern bool data_changed;
extern bool form_changed;
extern bool files_deleted;

// Releases every row the table holds, also past a row count a command has
// narrowed to a working range, and the empty table's placeholder row; the
// current row and the row count become 0.
void clear_rows();
// A new block in the slot numbered by the current row, holding a blank row,
// which the work row holds too. The caller has chosen the slot (and the row
// count) beforehand and checked can_add_row.
void add_blank_row();
// Fewer than 5000 rows and storage for one more; the storage is obtained
// here, so the add that follows cannot fail.
bool can_add_row();
// The rows the table holds, also while a command (a range list, a partial
// sort, a filtered save) has narrowed row_count to a working range.
int32_t rows_held();
// Releases the block in slot n and nothing else (the grid's uncounted
// placeholder row of an empty table).
void release_row(int32_t n);
// Releases the row's block, moves the following rows down one slot and
// lowers the row count.
void remove_row(int32_t n);
// Start values of the database and of every command's remembered inputs.
// Rows are not released: callers clear them first.
void reset();

// A new block for slot n (for loading: then store_work_row(n)). The caller
// has checked can_add_row.
void allocate_row(int32_t n);
// Copies row n into the work row, and the work row into row n.
void load_row(int32_t n);
void store_work_row(int32_t n);
// A blank row of the current layout: spaces, │ after every field but the
// last.
Row blank_row();

// Blocks held by the table (rows and the one kept for the next add).
int blocks_in_use();
// For tests of the storage refusal: no more than this many blocks are ever
// obtained (-1: no limit).
extern int block_limit;

}  // namespace Database

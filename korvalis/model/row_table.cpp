// Row storage: one 81-byte block per row, obtained one at a time and given
// back when a row is removed or the table is cleared. can_add_row obtains
// the next block ahead of time and keeps it, so the add it guards never
// meets a failed allocation.
#include <cstdlib>
#include <cstring>

#include "korvalis/model/database.h"

namespace Database {

RowTable rows{};
int block_limit = -1;

namespace {

Row* spare_block = nullptr;  // obtained by can_add_row, used by the next add
int blocks = 0;

Row* obtain_block() {
    if (block_limit >= 0 && blocks >= block_limit) return nullptr;
    Row* block = static_cast<Row*>(std::malloc(sizeof(Row)));
    if (block != nullptr) ++blocks;
    return block;
}

void release_block(Row* block) {
    std::free(block);
    --blocks;
}

}  // namespace

int blocks_in_use() { return blocks; }

bool can_add_row() {
    if (row_count >= max_rows) return false;
    if (spare_block == nullptr) spare_block = obtain_block();
    return spare_block != nullptr;
}

void allocate_row(int32_t n) {
    Row* block = spare_block != nullptr ? spare_block : obtain_block();
    spare_block = nullptr;
    // Callers test can_add_row first; reaching here without storage is a
    // fault of the caller, not a state the program can go on from.
    if (block == nullptr) std::abort();
    rows.slots[n] = block;
}

Row blank_row() {
    Row row;
    row.length = row_width;
    std::memset(row.chars, ' ', row_width);
    for (int i = 1; i < layout.field_count; ++i) {
        const int column = layout.starts[i] + layout.lengths[i];
        if (column >= 1 && column <= row_width) row.at(column) = field_separator;
    }
    return row;
}

void add_blank_row() {
    allocate_row(current_row);
    work_row = blank_row();
    *rows.slots[current_row] = work_row;
}

void load_row(int32_t n) { work_row = *rows.slots[n]; }

void store_work_row(int32_t n) { *rows.slots[n] = work_row; }

void release_row(int32_t n) {
    release_block(rows.slots[n]);
    rows.slots[n] = nullptr;
}

void remove_row(int32_t n) {
    release_block(rows.slots[n]);
    for (int32_t i = n; i < row_count; ++i) rows.slots[i] = rows.slots[i + 1];
    rows.slots[row_count] = nullptr;
    --row_count;
}

void clear_rows() {
    // Every block the table holds, not only those up to the count: a run
    // ended inside a range list leaves the count narrowed to the range, and
    // one ended inside data entry on an empty table leaves the placeholder
    // row in slot 1 with a count of 0. The held rows end at the first empty
    // slot past the count.
    for (int32_t i = 1; i <= max_rows && (i <= row_count || rows.slots[i] != nullptr); ++i) {
        if (rows.slots[i] == nullptr) continue;
        release_block(rows.slots[i]);
        rows.slots[i] = nullptr;
    }
    current_row = 0;
    row_count = 0;
}

int32_t rows_held() {
    // A slot past the end of the table holds nothing: the rows are the
    // slots from 1 up to the first empty one after the (narrowed) count.
    if (row_count <= 0) return 0;
    int32_t n = row_count;
    while (n < max_rows && rows.slots[n + 1] != nullptr) ++n;
    return n;
}

}  // namespace Database

// The sort of the table by one field or by the whole line, ascending or
// descending, over the whole table or a row range. The order is plain
// byte order after the Hungarian accented letters are folded onto their
// base letters; letter case is kept, so upper case sorts first.
#pragma once
#include <cstdint>
#include <string>

#include "korvalis/model/database.h"

// The key a sort runs on: `length` characters from `start_column`.
struct SortKey {
    int start_column = 1;
    int length = 0;
};

// The key's characters of a row with the accents folded (Á É Ö Ü á é í ó ö
// ő ú ü ű onto A E O U a e i o o o u u u); every other byte and the case stay.
std::string sort_key(const Row& row, const SortKey& key);
// Byte order: negative, 0 or positive, as memcmp of unsigned bytes.
int compare_sort_keys(const std::string& a, const std::string& b);
// Sorts the rows Database::first_row to Database::row_count by the key
// with a gap sort that repeats each gap's pass until nothing moves.
void sort_rows(const SortKey& key, bool ascending);

// Listázás entry 5.
void sort_command();

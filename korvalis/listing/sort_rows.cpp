// The sort's order and the gap sort itself. Each row's key is built once
// and moves with its row; rows are exchanged by their table references,
// each block staying the same block, so only the order in the table changes.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "korvalis/model/database.h"
#include "korvalis/listing/sort.h"

namespace {

// Byte -> byte after folding the accented letters; identity elsewhere.
struct FoldTable {
    uint8_t to[256];
    constexpr FoldTable() : to() {
        for (int i = 0; i < 256; ++i) to[i] = static_cast<uint8_t>(i);
        to[143] = 'A';  // Á
        to[144] = 'E';  // É
        to[153] = 'O';  // Ö
        to[154] = 'U';  // Ü
        to[160] = 'a';  // á
        to[130] = 'e';  // é
        to[161] = 'i';  // í
        to[162] = 'o';  // ó
        to[148] = 'o';  // ö
        to[147] = 'o';  // ő
        to[163] = 'u';  // ú
        to[129] = 'u';  // ü
        to[150] = 'u';  // ű
    }
};
constexpr FoldTable fold;

}  // namespace

std::string sort_key(const Row& row, const SortKey& key) {
    std::string k(static_cast<size_t>(key.length), ' ');
    for (int i = 0; i < key.length; ++i) {
        const int column = key.start_column + i;
        k[static_cast<size_t>(i)] =
            static_cast<char>(column <= row_width ? fold.to[row.at(column)] : ' ');
    }
    return k;
}

int compare_sort_keys(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    const int c = std::memcmp(a.data(), b.data(), n);
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void sort_rows(const SortKey& key, bool ascending) {
    const int32_t a = Database::first_row;
    const int32_t b = Database::row_count;
    if (b - a + 1 < 2) return;
    // keys[i - a] belongs to the row in slot i and travels with it.
    std::vector<std::string> keys;
    keys.reserve(static_cast<size_t>(b - a + 1));
    for (int32_t i = a; i <= b; ++i) keys.push_back(sort_key(Database::rows[i], key));
    Row** slots = Database::rows.slots;
    int32_t gap = (b - a + 1) / 2;
    while (gap > 0) {
        bool swapped;
        do {
            swapped = false;
            for (int32_t i = a; i <= b - gap; ++i) {
                const int c = compare_sort_keys(keys[static_cast<size_t>(i - a)],
                                                keys[static_cast<size_t>(i + gap - a)]);
                if (ascending ? c > 0 : c < 0) {
                    std::swap(slots[i], slots[i + gap]);
                    keys[static_cast<size_t>(i - a)].swap(keys[static_cast<size_t>(i + gap - a)]);
                    swapped = true;
                }
            }
        } while (swapped);
        gap /= 2;
    }
}

// A number right-aligned in a field of columns, as the status row and the
// result windows show counts (a wider number takes more columns).
#pragma once
#include <cstdint>
#include <string>

inline std::string right_aligned(int64_t n, size_t width) {
    std::string s = std::to_string(n);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

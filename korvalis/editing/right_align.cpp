// Right alignment of typed numbers: what counts as a number, and how it is
// placed in its field.
#include <cctype>
#include <string>

#include "korvalis/editing/grid.h"

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the number written with these mantissa digits (the point after
// `integer_digits` of them) and this exponent stays within 1.7E38, the
// largest magnitude a number of the original program could hold. Read
// without the C library so the user's locale cannot change the point.
bool within_range(const std::string& mantissa, int integer_digits, long exponent) {
    size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return true;  // zero
    // The power of ten of the first significant digit.
    const long power = static_cast<long>(integer_digits) - 1 - static_cast<long>(first) + exponent;
    if (power != 38) return power < 38;
    std::string significant = mantissa.substr(first);
    significant.resize(2, '0');
    if (significant != "17") return significant < "17";
    return mantissa.find_first_not_of('0', first + 2) == std::string::npos;
}

}  // namespace

bool is_right_align_number(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::string mantissa;
    while (i < n && is_digit(text[i])) mantissa += text[i++];
    const int integer_digits = static_cast<int>(mantissa.size());
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i])) mantissa += text[i++];
    }
    if (mantissa.empty()) return false;
    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        size_t exponent_digits = 0;
        for (; i < n && is_digit(text[i]); ++i, ++exponent_digits)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        if (exponent_digits == 0) return false;
        if (negative) exponent = -exponent;
    }
    return i == n && within_range(mantissa, integer_digits, exponent);
}

std::string aligned_field_value(const std::string& text, int length, bool right_align) {
    if (right_align && is_right_align_number(text) && static_cast<int>(text.size()) < length)
        return std::string(length - text.size(), ' ') + text;
    return text;
}

// Reading a field as a number for the sum. A field is read at its full
// length, so only numbers that fill it to the last column count: those typed
// with right alignment on, or exactly as long as the field.
//
// The point is always '.', whatever locale the terminal backend took over:
// the conversions are the console's locale-free ones (strtod and printf
// follow LC_NUMERIC, and a decimal comma would silently cut every price at
// its point).
#include <cmath>
#include <string>

#include "console/text/decimal_text.h"

#include "korvalis/listing/sum_count.h"

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The largest value the sum's original number type held.
constexpr double largest = 1.7e38;
constexpr int largest_exponent = 63;
}  // namespace

ParsedNumber parse_number(const std::string& text) {
    const size_t n = text.size();
    auto fail = [](size_t index) { return ParsedNumber{0, static_cast<int>(index) + 1}; };
    size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return fail(n);
    std::string mantissa;
    if (text[i] == '+' || text[i] == '-') mantissa += text[i++];
    size_t digits = 0;
    while (i < n && is_digit(text[i])) mantissa += text[i++], ++digits;
    bool point = false;
    if (i < n && text[i] == '.') {
        point = true;
        mantissa += text[i++];
        while (i < n && is_digit(text[i])) mantissa += text[i++], ++digits;
    }
    if (digits == 0 && !point) return fail(i);
    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        const size_t exponent_start = i;
        while (i < n && is_digit(text[i])) {
            exponent = exponent * 10 + (text[i++] - '0');
            if (exponent > largest_exponent) return fail(exponent_start);
        }
        if (i == exponent_start) return fail(i);
        if (negative) exponent = -exponent;
    }
    if (i < n) return fail(i);
    if (digits != 0) mantissa += "e" + std::to_string(exponent);
    double value = 0.0;
    if (digits != 0) {
        // The conversion takes no '+'.
        const char* first = mantissa.data() + (mantissa[0] == '+' ? 1 : 0);
        const char* last = mantissa.data() + mantissa.size();
        if (!console::parse_decimal(first, last, value)) return fail(n - 1);
    }
    if (!std::isfinite(value) || std::fabs(value) > largest) return fail(n - 1);
    return ParsedNumber{value, 0};
}

std::string format_sum(double sum) {
    // Two decimals, right-aligned in 10 columns, as printf's "%10.2f" in
    // the C locale.
    std::string text = console::fixed_decimals(sum, 2);
    if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
    return text;
}

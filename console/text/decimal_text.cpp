// The library's own locale-free conversions (std::from_chars/to_chars) where
// it has them for floating point; elsewhere (the C++ library of the
// browser build's compiler has only the integer forms) a stream fixed to
// the classic locale, which converts as strtod and printf do in "C".
#include "console/text/decimal_text.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace console {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

bool parse_decimal(const char* first, const char* last, double& value) {
    const std::from_chars_result r = std::from_chars(first, last, value);
    return r.ec == std::errc() && r.ptr == last;
}

std::string fixed_decimals(double value, int decimals) {
    char buffer[400];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

#else

bool parse_decimal(const char* first, const char* last, double& value) {
    if (first == last || *first == '+' || *first == ' ') return false;
    std::istringstream in(std::string(first, last));
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    if (in.fail() || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::string fixed_decimals(double value, int decimals) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed, std::ios::floatfield);
    out.precision(decimals);
    out << value;
    return out.str();
}

#endif

}  // namespace console

// Decimal numbers as text with '.' as the point whatever the locale says
// (strtod and printf follow LC_NUMERIC, and the terminal backend takes the
// user's locale, where a decimal comma would cut every price at its point).
#pragma once
#include <string>

namespace console {

// Reads the whole of [first, last) as a decimal number in the C form
// ("-12.5", "3e4"; no leading '+', no blanks), correctly rounded. False when
// the text is not one such number or is out of a double's range.
bool parse_decimal(const char* first, const char* last, double& value);

// The value with `decimals` digits after the point, as printf's "%.*f" in
// the C locale.
std::string fixed_decimals(double value, int decimals);

}  // namespace console

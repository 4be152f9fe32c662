// The two analyses of the whole table: the sum of the numbers of one field
// and the count of a text's occurrences in one field or in the whole line.
#pragma once
#include <string>

// A field text read as a number: leading blanks, an optional sign, digits
// with an optional point and more digits (or a point and digits; a lone
// point reads 0), an optional exponent of -63 to 63, and nothing after it,
// not even a blank. `error` is 0 for a number, else the 1-based position of
// the first character that spoils it.
struct ParsedNumber {
    double value = 0;
    int error = 0;
};
ParsedNumber parse_number(const std::string& text);

// The sum as shown: fixed point, two decimals, right-aligned in 10 columns
// (wider when it needs more).
std::string format_sum(double sum);

// Listázás entries 3 and 4.
void sum_command();
void count_command();

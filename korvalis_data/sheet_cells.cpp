// Sheet values into rows, and the numbers and dates of sheets as text.
#include "korvalis_data/sheet_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/text/decimal_text.h"
#include "console/text/translation.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

bool SheetCells::end_value(uint32_t row, uint32_t column) {
    // Nothing was appended since the last end: an empty value is dropped and counts no row.
    if (text_.size() == start_) return true;
    // A value past max_columns refuses the whole import and names its place; row 0 or column 0 is
    // refused too.
    if (column < 1 || column > max_columns || row < 1)
        throw Refusal(console::format_text(_("%s:%u:%u: a value past column %u; the import reads at most %u columns"),
                                           shown_.c_str(), row, column, max_columns, max_columns));
    // Each change of row number counts one row, so a sheet that gives its rows in order counts
    // each row with a value once.
    if (row != last_row_) {
        ++rows_seen_;
        last_row_ = row;
    }
    // The cell keeps offsets into text_, not a copy; start_ then moves past it for the next value.
    cells_.push_back(Cell{row, column, static_cast<uint32_t>(start_), static_cast<uint32_t>(text_.size())});
    start_ = text_.size();
    // The heading row and one row past the limit are enough to refuse.
    return rows_seen_ <= max_rows_ + 1;
}

void SheetCells::feed(TableBuilder& builder) {
    // The sort is stable, so values for the same cell keep the order they were read in, and the
    // first of them is taken below.
    std::stable_sort(cells_.begin(), cells_.end(),
                     [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    if (cells_.empty()) return;
    // The narrowest span of columns that holds every value; empty columns on the sheet's left are
    // left out.
    uint32_t first_column = max_columns, last_column = 1;
    for (const Cell& c : cells_) {
        first_column = std::min(first_column, c.column);
        last_column = std::max(last_column, c.column);
    }
    builder.expect_bytes(text_.size());
    size_t i = 0;
    uint32_t row = cells_.front().row;
    const uint32_t last_row = cells_.back().row;
    size_t rows = 0;
    // Every row from the first with a value to the last is fed, with empty rows in between given
    // as empty values, each as wide as the span. Example: values at row 2 column 2 and at row 4
    // column 4 give rows 2 to 4 of columns 2 to 4, seven of the nine cells empty.
    for (; row <= last_row; ++row) {
        for (uint32_t column = first_column; column <= last_column; ++column) {
            if (i < cells_.size() && cells_[i].row == row && cells_[i].column == column) {
                builder.value().append(text_, cells_[i].begin, cells_[i].end - cells_[i].begin);
                ++i;
                // A second value for the same cell (only a broken file has
                // one) is not taken.
                while (i < cells_.size() && cells_[i].row == row && cells_[i].column == column) ++i;
            }
            // end_value is called for every column, empty or not, so each row comes out the same
            // width.
            builder.end_value(row, column);
        }
        // Stops when the builder declines the row, or once more than max_rows_ + 1 rows have gone
        // in.
        if (!builder.end_row(row) || ++rows > max_rows_ + 1) break;
    }
}

std::string exported_value(const std::string& code_page, bool keep_blanks) {
    std::string out;
    append_utf8_of(out, keep_blanks ? std::string_view(code_page) : trimmed(code_page));
    return out;
}

bool is_plain_number(std::string_view text, double* number) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const size_t decimals = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == decimals) return false;
    }
    if (i != text.size() || text.size() > 24) return false;
    double value = 0;
    if (!console::parse_decimal(text.data(), text.data() + text.size(), value)) return false;
    // The round trip decides: "007" prints back as "7", "1.50" as "1.5", "-0" as "0", and a
    // 16-digit integer with an exponent, so all of these are refused, while "12.5" passes.
    if (number_text(value) != text) return false;
    if (number != nullptr) *number = value;
    return true;
}

std::string number_text(double value) {
    if (!std::isfinite(value)) return std::string();
    // Zero and negative zero both give "0".
    if (value == 0) return "0";
    char buffer[64];
    // General form, 15 digits: what a sheet shows of a double.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, r.ptr);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e), exponent = e == std::string::npos ? "" : text.substr(e + 1);
    // Trailing zeros of a fraction, and then a bare point, are dropped, but only when there is a
    // point, so "100" stays.
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    if (exponent.empty()) return mantissa;
    // "1e+20" as a sheet writes it: "1E+20".
    const char sign = exponent[0] == '-' ? '-' : '+';
    // The sign is always written and the exponent's leading zeros are cut to two digits: "1e-05"
    // gives "1E-05".
    size_t from = exponent[0] == '-' || exponent[0] == '+' ? 1 : 0;
    while (exponent.size() - from > 2 && exponent[from] == '0') ++from;
    return mantissa + "E" + sign + exponent.substr(from);
}

std::string number_text_of(std::string_view stored) {
    double value = 0;
    // Text that is not a decimal comes back unchanged; a decimal is rewritten as a sheet shows it,
    // so "0.50" gives "0.5".
    if (!console::parse_decimal(stored.data(), stored.data() + stored.size(), value)) return std::string(stored);
    return number_text(value);
}

int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls last in its year; era counts 400-year
    // cycles of 146097 days. Example: y 1970, m 1, d 1 gives y 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string iso_time(int64_t seconds) {
    char buffer[48];
    // Hours are not wrapped at 24: 90000 seconds give "25:00:00".
    std::snprintf(buffer, sizeof buffer, "%02lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return buffer;
}

std::string iso_date(int64_t days, int seconds) {
    // The civil date of a day count (the inverse of days_from_civil).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    std::string text = buffer;
    // Zero seconds leave the time out, so day 0 with 0 seconds gives the date alone.
    if (seconds > 0) text += " " + iso_time(seconds);
    return text;
}

std::string iso_of_date_text(const std::string& stored) {
    // Keeping the first 19 characters drops a fraction of a second and a zone. A 'T' then becomes
    // a space, and a midnight time is dropped: "...T10:30:00.5" gives "... 10:30:00", and
    // "...T00:00:00Z" gives the date alone.
    std::string d = stored.substr(0, 19);
    if (d.size() > 10 && d[10] == 'T') d[10] = ' ';
    if (d.size() == 19 && d.compare(10, 9, " 00:00:00") == 0) d.resize(10);
    return d;
}

}  // namespace korvalis_data

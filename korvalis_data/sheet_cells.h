// What the spreadsheet readers and writers share: the values of a sheet
// gathered where they stand (a sheet leaves empty cells out, and may give
// its rows in any order) before they go to the table in rows of one width;
// which values a sheet holds as numbers; numbers and dates as text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvalis_data/table_builder.h"

namespace korvalis_data {

class SheetCells {
public:
    // The columns a sheet may use: wider rows are refused, so that a stray
    // value far to the right cannot make every row thousands of cells wide.
    static constexpr uint32_t max_columns = 256;

    SheetCells(const std::string& shown, size_t most_rows) : shown_(shown), max_rows_(most_rows) {}

    // Where the reader appends the UTF-8 text of the value it reads.
    std::string& value() { return text_; }
    // The value read since the last end, at row and column (1-based); an
    // empty one is dropped. False once the sheet has more rows with values
    // than an import can take (the rest need not be read).
    bool end_value(uint32_t row, uint32_t column);
    void drop_value() { text_.resize(start_); }

    // The rows from the first with a value to the last, the columns from
    // the leftmost value to the rightmost, each row that wide, into the
    // builder (the sheet's row and column numbers as the places of faults).
    void feed(TableBuilder& builder);

private:
    struct Cell {
        uint32_t row, column;
        uint32_t begin, end;
    };
    const std::string& shown_;
    size_t max_rows_;
    std::string text_;
    size_t start_ = 0;
    std::vector<Cell> cells_;
    size_t rows_seen_ = 0;
    uint32_t last_row_ = 0;
};

// A value of the database as an export writes it: UTF-8, without its
// leading and trailing blanks unless `keep_blanks`.
std::string exported_value(const std::string& code_page, bool keep_blanks);

// A value written into a sheet as a number: digits with at most one point,
// an optional minus, nothing else, and the text the sheet shows for that
// number is the value itself (no leading zero, no trailing zero after the
// point, at most 15 digits), so that it comes back as it went.
// `value`, when given, receives the number.
bool is_plain_number(std::string_view text, double* value = nullptr);

// A number as a sheet shows it in its general form: at most 15 significant
// digits, '.' as the point whatever the locale, an exponent only for the
// very large and very small.
std::string number_text(double value);
// The same from a number's text as a sheet stores it; the text as it is
// when it is not a number.
std::string number_text_of(std::string_view stored);

// ISO 8601 text of a day count from 1970-01-01 and seconds into the day:
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS", or "HH:MM:SS" for a time alone.
std::string iso_date(int64_t days, int seconds);
std::string iso_time(int64_t seconds);
// An ISO date as a sheet stores it ("2026-12-13", "2026-12-13T10:30:00.5",
// "...Z") in the same form: the time only when it is not midnight.
std::string iso_of_date_text(const std::string& stored);
// Days from 1970-01-01 of a civil date.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d);

}  // namespace korvalis_data

// The printed list: the whole table, a mask-filtered part or a row range,
// 60 rows a page under five heading lines, each page after the first begun
// with a form feed, and one more form feed to eject the last page.
#pragma once
#include <cstdint>
#include <string>

#include "console/console.h"

enum class ListKind : uint8_t { full, mask_filtered, range_filtered };

constexpr int printed_rows_per_page = 60;
constexpr int printed_heading_lines = 5;

// Year, month and day, each followed by a point, without leading zeros:
// 1991.5.7.
std::string printed_date(const console::Date& date);
// The first heading line of a page: the date at the left, the page number
// and ". lap" ending in column 79, and the title of a filtered list in
// columns 30 onwards.
std::string page_heading_line(const std::string& date, int page, ListKind kind);
// The database header centred on 80 columns (blanks in front only).
std::string centred_header(const std::string& header);
// The field headings, each its field's width, joined by │.
std::string headings_line();

// Prints the rows Database::first_row to Database::row_count (only the
// fitting ones while FilteredView::mask_on). Esc or a capital N typed
// while printing ends the list; an abandoned printer error skips the rest.
void print_list(ListKind kind);

// Sends the sequence of printer code `code` (korvalis/model/printer_codes.h)
// with print_text, so a sequence is skipped like any text once the user has
// abandoned printing; a code above 27 sends nothing.
void printer_control(uint8_t code);

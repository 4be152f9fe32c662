// Strict readers of the text formats an import takes. Each returns the
// table, its first row (or the first object's keys) as the headings, and
// refuses a malformed input with the file, the line and the column. They
// stop after max_rows + 1 rows: the import refuses the table then anyway.
#pragma once
#include <string>

#include "korvalis_data/table.h"

namespace korvalis_data {

// RFC 4180: values separated by commas, a value in double quotes may hold
// commas, line ends and doubled quotes; lines end in CR LF, LF or CR; a
// UTF-8 byte order mark at the start is skipped. Refused: a quote that is
// never closed, text after a closing quote, a quote inside an unquoted
// value, a row whose number of values differs from the heading row's.
Table read_csv(const std::string& bytes, const std::string& shown, size_t max_rows);

// Tab-separated values without quotes: \t \n \r and \\ in a value stand
// for a tab, a line feed, a carriage return and a backslash.
Table read_tsv(const std::string& bytes, const std::string& shown, size_t max_rows);

// JSON Lines: one object a line, every value a string, a number, true,
// false or null (taken as its text; null as empty); every object has the
// keys of the first, in any order. Blank lines are skipped.
Table read_jsonl(const std::string& bytes, const std::string& shown, size_t max_rows);

}  // namespace korvalis_data

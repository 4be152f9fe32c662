// The database in the model as the bytes of each text output. Values are
// UTF-8, without their leading and trailing blanks unless keep_blanks, and
// the rows come in file order.
#pragma once
#include <string>

namespace korvalis_data {

// RFC 4180: a heading row, values quoted where they hold a comma, a quote
// or a line end, CR LF after every row, after a UTF-8 byte order mark (so
// that a spreadsheet takes the file for UTF-8).
std::string csv_of_database(bool keep_blanks);
// Tabs between values, CR LF after rows; \t \n \r \\ escaped.
std::string tsv_of_database(bool keep_blanks);
// One object a row, keyed by the headings made unique.
std::string jsonl_of_database(bool keep_blanks);
// A script for sqlite3 and psql: one transaction that creates the table
// and inserts the rows.
std::string sql_of_database(bool keep_blanks);

}  // namespace korvalis_data

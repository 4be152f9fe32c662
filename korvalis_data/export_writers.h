// The database in the model as the bytes of each text output. Values are
// UTF-8, without their leading and trailing blanks unless keep_blanks, and
// the rows come in file order.
#pragma once
#include <string>

namespace korvalis_data {

// RFC 4180: a heading row, values quoted where they hold a comma, a quote
// or a line end, CR LF after every row; no byte order mark (export adds
// one with --bom: PostgreSQL's header match and Python's csv take it for
// part of the first heading).
// Another separator than , (a spreadsheet in a Hungarian locale wants ;).
std::string csv_of_database(bool keep_blanks, char delimiter = ',');
// Tabs between values, CR LF after rows; \t \n \r \\ escaped, as
// PostgreSQL's text format (COPY ... FROM, \copy) reads them.
std::string tsv_of_database(bool keep_blanks);
// One object a row, keyed by the headings made unique: a line each (JSON
// Lines), or an array of them (JSON).
std::string jsonl_of_database(bool keep_blanks);
std::string json_of_database(bool keep_blanks);
// A script for sqlite3 and psql: one transaction that replaces the table
// (DROP TABLE IF EXISTS, CREATE) and inserts the rows, so that a second run
// gives the same table. For psql it first sets the client encoding to
// UTF-8, which the server converts to the database's own.
std::string sql_of_database(bool keep_blanks, bool for_postgresql = false);

}  // namespace korvalis_data

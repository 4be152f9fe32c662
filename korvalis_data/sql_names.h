// Names and literals of the SQL outputs. Headings and values are outside
// input: an identifier is always double-quoted with its quotes doubled, a
// literal single-quoted with its quotes doubled, and the SQLite file gets
// its values through bound parameters, never through SQL text.
#pragma once
#include <string>
#include <vector>

namespace korvalis_data {

// Column names for the database in the model (UTF-8): each heading without
// its blanks, "field_N" for an empty one, at most 63 bytes (PostgreSQL's
// limit; a longer name would be cut and could clash), made unique without
// regard to ASCII case (SQLite's rule) by a suffix _2, _3, ...
std::vector<std::string> sql_column_names();

// JSON keys: the headings without blanks (as stored with keep_blanks),
// "field_N" for an empty one, unique by a suffix _2, _3, ...
std::vector<std::string> json_keys(bool keep_blanks);

// The table's name: the identifier, else "korvalis_rows".
std::string sql_table_name();
// The same in lower case, as PostgreSQL users type a name (and as the
// server folds one typed without quotes).
std::string postgresql_table_name();

std::string quoted_identifier(const std::string& name);
void append_quoted_literal(std::string& out, const std::string& utf8);

}  // namespace korvalis_data

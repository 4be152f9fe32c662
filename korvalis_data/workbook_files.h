// Spreadsheet workbooks both ways: Office Open XML (.xlsx) and
// OpenDocument (.ods). An export writes one sheet: the headings in row 1,
// a column of text format for each field, and the values in the rows
// below, a value that is a plain number (sheet_cells.h) as a number. An
// import reads one sheet (the first, or the one named) as a table: text as
// it is, numbers as the sheet shows them in its general form, dates and
// times as ISO 8601 text, empty cells empty.
#pragma once
#include <string>

#include "korvalis_data/table_builder.h"

namespace korvalis_data {

// `sheet` empty: the first sheet. `max_rows`: the rows an import can take
// (reading stops one past them).
void read_xlsx(const std::string& bytes, const std::string& shown, const std::string& sheet, size_t max_rows,
               TableBuilder& builder);
void read_ods(const std::string& bytes, const std::string& shown, const std::string& sheet, size_t max_rows,
              TableBuilder& builder);

// The database in the model as an .xlsx file at `disk_path` (an empty
// file the caller puts in place), written by libxlsxwriter.
void write_xlsx_file(bool keep_blanks, const std::string& disk_path);
// The same as the bytes of an .xlsx file.
std::string xlsx_of_database(bool keep_blanks);
// The database in the model as the bytes of an .ods file.
std::string ods_of_database(bool keep_blanks);

}  // namespace korvalis_data

// dBase files both ways through shapelib's DBF functions, on bytes in
// memory (shapelib's file hooks point at them). The text of a dBase file is
// in the code page its header marks (byte 29, the language driver).
#pragma once
#include <string>

#include "korvalis_data/table_builder.h"
#include "korvalis_data/text_encoding.h"

namespace korvalis_data {

// The fields' names as the heading row, then the records that are not
// marked deleted: character fields as text without their padding, numbers
// as written, dates (YYYYMMDD) as ISO text, logicals as T or F. `given`
// (--encoding) overrides the header's mark; without either, a file with
// bytes past ASCII is refused with the --encoding to give.
void read_dbf(const std::string& bytes, const std::string& shown, const TextEncoding* given, TableBuilder& builder);

// The database in the model as a dBase III file: a character field per
// field, as wide as its longest value in `encoding` (its length at least),
// named after its heading in ASCII (at most 10 letters, made unique), and
// the header's mark of that code page (cp852 when `encoding` is nullptr).
std::string dbf_of_database(bool keep_blanks, const TextEncoding* encoding);

}  // namespace korvalis_data

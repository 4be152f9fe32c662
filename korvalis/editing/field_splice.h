// Changing one field of a row in place: the field is cut out, changed as a
// text, fitted back to its length and put back over its columns, so that
// the separators and the other fields never move.
#pragma once
#include <string>

#include "korvalis/model/database.h"

// The field of the current layout whose columns contain `column`; 0 when
// the column is a separator or lies after the last field.
int field_at_column(int column);

// `text` with `remove` characters at position q (from 1) taken out and
// `insert` put in their place, then made exactly as long as `text` was:
// what runs past the end is lost, a shorter result is padded with blanks.
std::string splice_field_text(const std::string& text, int q, int remove, const std::string& insert);

// Writes `text` over the columns of `field` in `row` (at most the field's
// length; nothing past column 80).
void put_field_text(Row& row, int field, const std::string& text);

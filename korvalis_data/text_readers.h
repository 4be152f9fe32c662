// The readers of the text formats an import takes. Each feeds its values to
// a TableBuilder (the heading row, or the first object's keys, first) and
// reports what breaks its format as a fault at the line and column; a fault
// that leaves nothing more to read (a quote never closed, broken JSON) ends
// the reading.
#pragma once
#include <string>

#include "korvalis_data/table_builder.h"

namespace korvalis_data {

enum class Syntax { csv, tsv };

// CSV (RFC 4180): values separated by `delimiter` (0: , ; or tab, the one
// the heading row holds most), a value in double quotes may hold
// separators, line ends and doubled quotes; lines end in CR LF, LF or CR; a
// UTF-8 byte order mark at the start is skipped. Faults: a quote never
// closed, text after a closing quote, a quote inside an unquoted value.
// TSV: PostgreSQL's text format: tabs (or `delimiter`) between values, \N
// alone an empty value, backslash escapes decoded.
// A line that starts with `comment` (not 0) is skipped (--comment).
// Returns the separator taken.
char read_delimited(const std::string& bytes, const std::string& shown, Syntax syntax, char delimiter,
                    TableBuilder& builder, char comment = 0);

// JSON Lines: one object a line, blank lines skipped. JSON: an array of
// objects, or a top-level object holding one (the only array of objects
// among its members, or the one under `key`; `taken_key` says which).
// Every value a string, a number, true, false or null (taken as its text;
// null as empty). The keys of all the objects, in the order they first
// appear, are the columns; an object without one has an empty value there.
void read_jsonl(const std::string& bytes, const std::string& shown, TableBuilder& builder);
void read_json(const std::string& bytes, const std::string& shown, TableBuilder& builder, const std::string& key,
               std::string& taken_key);

}  // namespace korvalis_data

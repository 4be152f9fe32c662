// The four commands of korvalis-data and what they share: the parsed
// command line, and the two ways a command ends early (a refusal, exit 1;
// a usage error, exit 2). Messages are English, one line each, on standard
// error; a refusal names the file, and the row and the column where it has
// them.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace korvalis_data {

enum class Format { none, csv, tsv, json, jsonl, sqlite, sql, xlsx, ods, dbf };

struct TextEncoding;  // text_encoding.h

// The SQL script's reader: any (sqlite3 and psql alike), or psql, told the
// script's encoding.
enum class Dialect { any, postgresql };

struct Options {
    std::string command;        // info, check, export, import
    std::string input;          // DB (info, check, export) or IN (import)
    std::string output;         // -o: OUT (export, "-" or empty: standard output) or DB (import)
    Format format = Format::none;
    bool keep_blanks = false;
    std::string table;          // --table
    std::vector<int> widths;    // --widths
    bool header_given = false;
    std::string header;         // --header, UTF-8
    bool force = false;
    bool replace_unknown = false;
    char delimiter = 0;                  // -d: CSV's separator (import: 0 detects it)
    bool no_header = false;              // --no-header
    std::vector<std::string> headings;   // --headings, UTF-8
    std::vector<std::string> columns;    // --columns: names or numbers
    bool truncate = false;
    bool fill = false;
    bool closest = false;
    bool append = false;
    Dialect dialect = Dialect::any;      // --dialect
    bool quiet = false;                  // -q: no summary line
    const TextEncoding* encoding = nullptr;  // -e: the text file's encoding; nullptr: UTF-8, not given
    bool bom = false;                    // --bom: export CSV with a UTF-8 byte order mark
    char comment = 0;                    // --comment: import skips the lines that start with it
    std::string key;                     // --key: import JSON: the top-level object's array to read
    std::string sheet;                   // --sheet: the workbook's sheet to read
};

// Refused: the data or the files do not allow what was asked; nothing was
// written. Exit status 1.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command line is wrong. Exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "1 row", "2 rows": a count and its noun in the number it takes, in the
// user's language (the catalogue's plural forms).
std::string counted(size_t n, const char* one, const char* many);

// Each returns the exit status (0, or 1 for check's verdict) and throws
// Refusal or UsageError.
int info_command(const Options& options);
int check_command(const Options& options);
int export_command(const Options& options);
int import_command(const Options& options);

// The whole program: arguments in, exit status out (0, 1 or 2). Messages go
// to standard error, --help and --version to standard output.
int run(int argc, char** argv);

// The format a file name's extension names, or Format::none.
Format format_of_name(const std::string& name);
const char* format_name(Format format);
// Whether the name has an extension (which format_of_name may not know).
bool has_extension(const std::string& name);
// "csv, tsv, ... or sql": the -f words of the formats an import reads
// (for_import) or an export writes.
std::string format_words(bool for_import);

}  // namespace korvalis_data

// The command line: the command word, its one file argument, the options
// each command takes (read by the shared parser, which also answers --help,
// --version and --quiet); and the exit status.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/command_line.h"
#include "console/text/message_text.h"
#include "console/text/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/text_encoding.h"


namespace korvalis_data {

namespace {

// The command's options for the shared parser (console/command_line.h):
// long name, letter, whether it takes a value.
const console::CommandLineSyntax syntax{
    "korvalis-data",
    {{"output", 'o', true},   {"format", 'f', true},     {"delimiter", 'd', true}, {"keep-blanks", 0, false},
     {"dialect", 0, true},    {"no-header", 0, false},   {"headings", 0, true},    {"columns", 0, true},
     {"table", 0, true},      {"widths", 0, true},       {"header", 0, true},      {"truncate", 0, false},
     {"fill", 0, false},      {"force", 0, false},       {"append", 0, false},     {"closest", 0, false},
     {"replace-unknown", 0, false}, {"encoding", 'e', true}, {"bom", 0, false},    {"comment", 0, true},
     {"key", 0, true},        {"sheet", 0, true}},
    true};

// Builds the --help text from four translated blocks appended in order, and run hands it to
// console::print_help. Each option it names also has an entry in syntax; which command accepts it
// is decided by check_allowed, not by this text.
std::string help_text() {
    std::string text = _("Usage: korvalis-data info   DB\n"
                         "       korvalis-data check  DB\n"
                         "       korvalis-data export DB [-o OUT] [-f FORMAT] [-e NAME] [-d CHAR] [--bom]\n"
                         "                            [--keep-blanks] [--dialect postgresql] [-q]\n"
                         "       korvalis-data import IN -o DB [-f FORMAT] [-e NAME] [-d CHAR] [--no-header]\n"
                         "                            [--headings LIST] [--columns LIST] [--comment CHAR]\n"
                         "                            [--table NAME] [--key NAME] [--widths N,N,...]\n"
                         "                            [--truncate] [--fill] [--header TEXT]\n"
                         "                            [--force | --append] [--closest] [--replace-unknown]\n"
                         "                            [--sheet NAME] [-q]\n"
                         "\n");
    // The command list here names the same four words that parse accepts; a command added to parse
    // and to the dispatch in run also needs its line in this block.
    text += _("Takes a korvalis database (a .KDT data file and its .KFO form file) out to\n"
              "CSV, TSV, JSON, JSON Lines, SQLite, an SQL script, an .xlsx or .ods\n"
              "workbook or a dBase file, and builds one from them or adds to one.\n"
              "\n"
              "Commands:\n"
              "  info DB      identifier, header, fields, row count and anything odd\n"
              "  check DB     exit 0 when both files are sound, else 1 with what is wrong\n"
              "  export DB    write the rows (UTF-8 unless -e), in file order\n"
              "  import IN    build a new database from IN (or add to one: --append)\n"
              "\n"
              "DB is the .KDT path, the .KFO path or the path without extension (letter\n"
              "case does not matter). OUT and IN may be - for standard output / input.\n"
              "\n");
    // The defaults stated here are set elsewhere: the format from the extension through
    // format_of_name, the delimiter detected when Options::delimiter stays 0, UTF-8 when
    // Options::encoding stays nullptr.
    text += _("Options:\n"
              "  -o, --output=FILE    export: where to write (default standard output);\n"
              "                       import: the database to create (required)\n"
              "  -f, --format=FORMAT  csv, tsv, json, jsonl, sqlite, sql, xlsx, ods or dbf\n"
              "                       (default: from the file's extension; export: else csv)\n"
              "  -e, --encoding=NAME  the text file's encoding: utf-8 (the default), cp1250\n"
              "                       (Windows), iso-8859-2, cp852 (DOS), cp437, latin1,\n"
              "                       utf-16, cp1252 or cp850\n"
              "  -d, --delimiter=CHAR CSV's separator (, ; | or tab); import: by default\n"
              "                       , ; or tab, whichever the first row holds most\n"
              "      --bom            export csv: begin with a UTF-8 byte order mark (for\n"
              "                       spreadsheets that want one; default: none)\n"
              "      --keep-blanks    export every value exactly as stored (default: leading\n"
              "                       and trailing blanks removed)\n"
              "      --dialect=postgresql  export sql: set psql's client encoding, so that\n"
              "                       a database in another encoding gets the right letters,\n"
              "                       and name the table in lower case\n"
              "      --no-header      import: the first row is data; the headings are the\n"
              "                       column numbers\n"
              "      --headings=LIST  import: the headings of a file without them, A,B,C\n"
              "      --columns=LIST   import: the columns to take, by heading or number,\n"
              "                       in the order given\n"
              "      --comment=CHAR   import: skip the lines that start with CHAR, e.g. #\n"
              "      --table=NAME     import: the SQLite table to read\n"
              "      --key=NAME       import: the array under NAME of a JSON object that\n"
              "                       holds several\n"
              "      --widths=LIST    import: field lengths, e.g. 20,12,6,20 (default: the\n"
              "                       layout table of an SQLite export, else the longest\n"
              "                       value or heading of each column)\n"
              "      --header=TEXT    import: the database's header line\n"
              "      --truncate       import: cut a value to its field's length (the widest\n"
              "                       columns first, to fit the 80 of a row)\n"
              "      --fill           import: pad a short row with empty values\n"
              "      --force          import: replace an existing database\n"
              "      --append         import: add the rows to an existing database with\n"
              "                       the same fields\n"
              "      --closest        import: the closest letter for one the code page\n"
              "                       lacks (Ő Ö, ø o)\n"
              "      --replace-unknown  import: put ? for characters the code page lacks\n"
              "      --sheet=NAME     import: the sheet of an .xlsx or .ods file to read\n"
              "                       (default: the first)\n"
              "  -q, --quiet          export, import: no summary line\n"
              "  -h, --help           show this help and exit\n"
              "  -V, --version        show the version and exit\n"
              "  --                   end of the options: what follows is a file\n"
              "\n");
    // The exit statuses listed match run: 1 for a Refusal, for running out of memory or for
    // check's verdict, and the usage path for command-line faults, which commands.h gives as 2.
    text += _("An import reports up to 20 faults of its input, as FILE:LINE:COLUMN:\n"
              "message, and writes nothing while there is any.\n"
              "\n"
              "Exit status: 0 done, 1 refused (nothing written) or check found faults,\n"
              "2 usage error.\n");
    return text;
}

// Every format: the word -f takes, its name in messages, the extensions
// that name it, and the directions it goes. A format is added here once.
struct FormatEntry {
    // The value parse_format returns for word and format_of_name returns for an extension;
    // format_name maps it back to shown.
    Format format;
    const char* word;
    const char* shown;
    // Aggregate initialisation leaves the unlisted slots nullptr, and format_of_name skips them,
    // so a format may name one to four extensions.
    const char* extensions[4];  // lower case, nullptr after the last
    // read marks a format an import takes, written one an export writes; format_words lists
    // formats by these flags, and sql is the only one that is written but not read.
    bool read;
    bool written;
};

// The order of this table is the order format_words lists the words in, and format_of_name returns
// the first entry whose extension matches (db names sqlite).
const FormatEntry formats[] = {
    {Format::csv, "csv", "CSV", {"csv"}, true, true},
    {Format::tsv, "tsv", "TSV", {"tsv", "tab"}, true, true},
    {Format::json, "json", "JSON", {"json"}, true, true},
    {Format::jsonl, "jsonl", "JSON Lines", {"jsonl", "ndjson"}, true, true},
    {Format::sqlite, "sqlite", "SQLite", {"sqlite", "sqlite3", "db"}, true, true},
    {Format::sql, "sql", "SQL", {"sql"}, false, true},
    {Format::xlsx, "xlsx", "xlsx", {"xlsx"}, true, true},
    {Format::ods, "ods", "ods", {"ods"}, true, true},
    {Format::dbf, "dbf", "dBase", {"dbf"}, true, true},
};

// A case-sensitive match on the -f word, so "CSV" is refused; the message lists
// format_words(false), the export words, which include sql.
Format parse_format(const std::string& text) {
    for (const FormatEntry& f : formats)
        if (text == f.word) return f.format;
    throw UsageError(console::format_text(_("unknown format '%s' (%s)"), text.c_str(), format_words(false).c_str()));
}

char parse_delimiter(const std::string& text) {
    // Accepts the word tab, the two characters backslash and t as a quoted shell argument gives
    // them, or an actual tab character.
    if (text == "tab" || text == "\\t" || text == "\t") return '\t';
    // Otherwise one printable ASCII sign other than space, double quote, a digit or a letter: ";"
    // and "|" pass, "a", "5" and "\"" fall through to the error.
    if (text.size() == 1 && text[0] > ' ' && text[0] < 0x7F && text[0] != '"' &&
        !((text[0] >= '0' && text[0] <= '9') || (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        return text[0];
    throw UsageError(console::format_text(_("--delimiter takes one sign such as , ; | or the word tab, not '%s'"),
                                          text.c_str()));
}

// "A,B,C" as its parts (none of them empty).
std::vector<std::string> parse_list(const std::string& option, const std::string& text) {
    // Splits on every comma. "A,B" gives "A" (i 0, j 1) and then "B" (i 2, j npos); "A,,B", a
    // trailing comma or an empty text each yield an empty part and throw.
    std::vector<std::string> items;
    size_t i = 0;
    while (true) {
        const size_t j = text.find(',', i);
        items.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (items.back().empty())
            throw UsageError(console::format_text(_("%s takes names separated by commas, e.g. A,B,C"),
                                                  option.c_str()));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return items;
}

// Same splitting as parse_list, but each part must be one to three digits, so std::stoi never
// meets a sign, a blank or an overflowing number; "0080" is refused by length, "0" passes the
// digit test and fails the range.
std::vector<int> parse_widths(const std::string& text) {
    std::vector<int> widths;
    size_t i = 0;
    while (true) {
        size_t j = text.find(',', i);
        const std::string item = text.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError(_("--widths takes field lengths separated by commas, e.g. 20,12,6,20"));
        const int n = std::stoi(item);
        // The range 1 to 80 matches the 80 characters of a row that --truncate fits the fields
        // into.
        if (n < 1 || n > 80)
            throw UsageError(console::format_text(_("--widths: a field length is 1 to 80, not %s"), item.c_str()));
        widths.push_back(n);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return widths;
}

// Called once per given option in command-line order, so a repeated option's last value wins, and
// a list option is replaced, not extended. Flags ignore the value; a name matching no branch
// changes nothing.
void set_option(Options& o, const std::string& name, const std::string& value) {
    if (name == "output") o.output = value;
    else if (name == "format") o.format = parse_format(value);
    else if (name == "table") o.table = value;
    else if (name == "widths") o.widths = parse_widths(value);
    else if (name == "header") { o.header = value; o.header_given = true; }
    else if (name == "keep-blanks") o.keep_blanks = true;
    else if (name == "force") o.force = true;
    else if (name == "replace-unknown") o.replace_unknown = true;
    else if (name == "delimiter") o.delimiter = parse_delimiter(value);
    else if (name == "no-header") o.no_header = true;
    else if (name == "headings") o.headings = parse_list("--headings", value);
    else if (name == "columns") o.columns = parse_list("--columns", value);
    else if (name == "truncate") o.truncate = true;
    else if (name == "fill") o.fill = true;
    else if (name == "closest") o.closest = true;
    else if (name == "append") o.append = true;
    else if (name == "sheet") o.sheet = value;
    else if (name == "encoding") {
        // find_encoding gives nullptr for a name it does not know, and that throws here, so a
        // nullptr left in Options::encoding always means -e was not given.
        o.encoding = find_encoding(value);
        if (o.encoding == nullptr)
            throw UsageError(console::format_text(_("--encoding takes %s, not '%s'"), encoding_names().c_str(),
                                                  value.c_str()));
    } else if (name == "bom") o.bom = true;
    else if (name == "key") o.key = value;
    else if (name == "comment") {
        // One printable ASCII sign other than space or double quote; unlike the delimiter, letters
        // and digits are allowed.
        if (value.size() != 1 || value[0] <= ' ' || value[0] >= 0x7F || value[0] == '"')
            throw UsageError(console::format_text(_("--comment takes one sign such as # or ;, not '%s'"), value.c_str()));
        o.comment = value[0];
    } else if (name == "dialect") {
        // "any" is accepted and leaves the default Dialect::any; every other word is a usage
        // error.
        if (value == "postgresql") o.dialect = Dialect::postgresql;
        else if (value != "any")
            throw UsageError(console::format_text(_("--dialect takes postgresql (or any), not '%s'"), value.c_str()));
    }
}

// Which options each command accepts (long names).
void check_allowed(const Options& o, const std::vector<console::GivenOption>& given) {
    // Only export and import have lists: for info and check ok stays false, so any option given to
    // them is refused. --quiet does not come through here; parse checks it separately from
    // line.quiet.
    static const char* const for_export[] = {"output", "format", "delimiter", "keep-blanks", "dialect", "encoding", "bom"};
    static const char* const for_import[] = {"output",  "format",   "delimiter", "table",  "widths",
                                             "header",  "force",    "replace-unknown", "no-header",
                                             "headings", "columns", "truncate",  "fill",   "closest", "append",
                                             "encoding", "comment", "key", "sheet"};
    // Runs before set_option, so a misplaced option is reported as not belonging before its value
    // is parsed: "info DB --format=xyz" names the option, not the format.
    for (const console::GivenOption& g : given) {
        bool ok = false;
        if (o.command == "export")
            for (const char* n : for_export) ok = ok || g.name == n;
        else if (o.command == "import")
            for (const char* n : for_import) ok = ok || g.name == n;
        if (!ok)
            throw UsageError(console::format_text(_("option '--%s' does not belong to %s"), g.name.c_str(),
                                                  o.command.c_str()));
    }
}

// The operands are exactly the command word and one file; the checks run in a fixed order
// (command, argument count, allowed options, --quiet, values, then the import and standard-stream
// rules), so the first fault found is the one reported.
Options parse(const console::CommandLine& line) {
    Options o;
    o.quiet = line.quiet;
    const std::vector<std::string>& positional = line.operands;
    if (positional.empty()) throw UsageError(_("no command given"));
    o.command = positional[0];
    if (o.command != "info" && o.command != "check" && o.command != "export" && o.command != "import")
        throw UsageError(console::format_text(_("unknown command '%s'"), o.command.c_str()));
    if (positional.size() < 2)
        throw UsageError(console::format_text(_("%s needs a file argument"), o.command.c_str()));
    if (positional.size() > 2)
        throw UsageError(console::format_text(_("too many arguments: '%s'"), positional[2].c_str()));
    o.input = positional[1];
    check_allowed(o, line.options);
    // line.quiet comes from the shared parser, which answers -q for any command; only export and
    // import print a summary line it could silence.
    if (o.quiet && o.command != "export" && o.command != "import")
        throw UsageError(console::format_text(_("option '--quiet' does not belong to %s"), o.command.c_str()));
    for (const console::GivenOption& g : line.options) set_option(o, g.name, g.value);
    // Import reads IN, which may be "-", and must write a named database with -o; every other
    // command reads a database file, so "-" as its input is refused.
    if (o.command == "import" && o.output.empty()) throw UsageError(_("import needs -o DB"));
    if (o.command == "import" && o.output == "-") throw UsageError(_("import writes a database, not standard output"));
    if (o.command != "import" && o.input == "-")
        throw UsageError(console::format_text(_("%s reads a database, not standard input"), o.command.c_str()));
    return o;
}

}  // namespace

// dngettext in the "korvalis" domain chooses the noun's form from n, so counted(1, "row", "rows")
// gives "1 row" and counted(2, ...) "2 rows" in English; the number itself is always the decimal
// digits.
std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + dngettext("korvalis", one, many, static_cast<unsigned long>(n));
}

namespace {

// The extension of a name in lower case, or empty.
std::string extension_of(const std::string& name) {
    // The last dot counts only after the last slash: "data.v2/rows" has no extension, "a/B.CSV"
    // gives "csv". A trailing dot gives an empty extension, and a name that is only ".kdt" still
    // has one.
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = name.substr(dot + 1);
    // Only ASCII A to Z are lowered, by adding 32; other bytes stay as they are, so the comparison
    // with the lower-case table is exact.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return ext;
}

}  // namespace

// An extension unknown to the table, or none at all, gives Format::none; has_extension tells those
// two cases apart.
Format format_of_name(const std::string& name) {
    const std::string ext = extension_of(name);
    for (const FormatEntry& f : formats)
        for (const char* e : f.extensions)
            if (e != nullptr && ext == e) return f.format;
    return Format::none;
}

// True for any extension, including one format_of_name does not know such as ".txt".
bool has_extension(const std::string& name) { return !extension_of(name).empty(); }

// "?" for Format::none or any format not in the table.
const char* format_name(Format format) {
    for (const FormatEntry& f : formats)
        if (f.format == format) return f.shown;
    return "?";
}

// Commas between the words and " or " before the last: for an import, sql is left out, giving
// "csv, tsv, json, jsonl, sqlite, xlsx, ods or dbf". A single word gets no separator.
std::string format_words(bool for_import) {
    std::vector<const char*> words;
    for (const FormatEntry& f : formats)
        if (for_import ? f.read : f.written) words.push_back(f.word);
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += i + 1 == words.size() ? _(" or ") : ", ";
        text += words[i];
    }
    return text;
}

// The shared parser answers --help, --version and its own usage errors before the command line is
// parsed here; only the run action reaches parse and the commands.
int run(int argc, char** argv) {
    const console::CommandLine line = console::read_command_line(argc, argv, syntax);
    switch (line.action) {
    case console::CommandLine::help: return console::print_help(syntax.program, help_text());
    case console::CommandLine::version: return console::print_version(syntax.program);
    case console::CommandLine::usage_error: return console::report_usage_error(syntax.program, line.error);
    case console::CommandLine::run: break;
    }
    // parse has already refused any command other than the four, so import is reached by falling
    // through the first three.
    try {
        const Options options = parse(line);
        if (options.command == "info") return info_command(options);
        if (options.command == "check") return check_command(options);
        if (options.command == "export") return export_command(options);
        return import_command(options);
    } catch (const UsageError& e) {
        return console::report_usage_error(syntax.program, e.what());
    } catch (const Refusal& e) {
        console::print_message("korvalis-data", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        console::print_message("korvalis-data", _("out of memory"));
        return 1;
    }
}

}  // namespace korvalis_data

// The command line: the command word, its one file argument, the options
// each command takes, --help and --version; and the exit status.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/start_arguments.h"
#include "korvalis_data/commands.h"


namespace korvalis_data {

namespace {

const char usage_text[] =
    "Usage: korvalis-data info   DB\n"
    "       korvalis-data check  DB\n"
    "       korvalis-data export DB [-o OUT] [-f FORMAT] [-d CHAR] [--keep-blanks]\n"
    "                            [--dialect postgresql]\n"
    "       korvalis-data import IN -o DB [-f FORMAT] [-d CHAR] [--no-header]\n"
    "                            [--headings LIST] [--columns LIST] [--table NAME]\n"
    "                            [--widths N,N,...] [--truncate] [--fill]\n"
    "                            [--header TEXT] [--force | --append]\n"
    "                            [--closest] [--replace-unknown]\n";

const char help_text[] =
    "Takes a korvalis database (a .KDT data file and its .KFO form file) out to\n"
    "CSV, TSV, JSON, JSON Lines, SQLite or an SQL script, and builds one from\n"
    "them or adds to one.\n"
    "\n"
    "Commands:\n"
    "  info DB      identifier, header, fields, row count and anything odd\n"
    "  check DB     exit 0 when both files are sound, else 1 with what is wrong\n"
    "  export DB    write the rows in UTF-8, in file order\n"
    "  import IN    build a new database from IN (or add to one: --append)\n"
    "\n"
    "DB is the .KDT path, the .KFO path or the path without extension (letter\n"
    "case does not matter). OUT and IN may be - for standard output / input.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE    export: where to write (default standard output);\n"
    "                       import: the database to create (required)\n"
    "  -f, --format FORMAT  csv, tsv, json, jsonl, sqlite or sql (default: from\n"
    "                       the file's extension; export: else csv)\n"
    "  -d, --delimiter CHAR CSV's separator (, ; | or tab); import: by default\n"
    "                       , ; or tab, whichever the first row holds most\n"
    "      --keep-blanks    export every value exactly as stored (default: leading\n"
    "                       and trailing blanks removed)\n"
    "      --dialect postgresql  export sql: set psql's client encoding, so that\n"
    "                       a database in another encoding gets the right letters\n"
    "      --no-header      import: the first row is data; the headings are the\n"
    "                       column numbers\n"
    "      --headings LIST  import: the headings of a file without them, A,B,C\n"
    "      --columns LIST   import: the columns to take, by heading or number,\n"
    "                       in the order given\n"
    "      --table NAME     import: the SQLite table to read\n"
    "      --widths LIST    import: field lengths, e.g. 20,12,6,20 (default: the\n"
    "                       layout table of an SQLite export, else the longest\n"
    "                       value or heading of each column)\n"
    "      --header TEXT    import: the database's header line\n"
    "      --truncate       import: cut a value to its field's length\n"
    "      --fill           import: pad a short row with empty values\n"
    "      --force          import: replace an existing database\n"
    "      --append         import: add the rows to an existing database with\n"
    "                       the same fields\n"
    "      --closest        import: the closest letter for one the code page\n"
    "                       lacks (\xC5\x90 \xC3\x96, \xC3\xB8 o)\n"
    "      --replace-unknown  import: put ? for characters the code page lacks\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "An import reports up to 20 faults of its input, as FILE:LINE:COLUMN:\n"
    "message, and writes nothing while there is any.\n"
    "\n"
    "Exit status: 0 done, 1 refused (nothing written) or check found faults,\n"
    "2 usage error.\n";

bool takes_value(const std::string& option) {
    return option == "-o" || option == "--output" || option == "-f" || option == "--format" ||
           option == "--table" || option == "--widths" || option == "--header" || option == "-d" ||
           option == "--delimiter" || option == "--headings" || option == "--columns" || option == "--dialect";
}

Format parse_format(const std::string& text) {
    if (text == "csv") return Format::csv;
    if (text == "tsv") return Format::tsv;
    if (text == "json") return Format::json;
    if (text == "jsonl") return Format::jsonl;
    if (text == "sqlite") return Format::sqlite;
    if (text == "sql") return Format::sql;
    throw UsageError("unknown format '" + text + "' (csv, tsv, json, jsonl, sqlite or sql)");
}

char parse_delimiter(const std::string& text) {
    if (text == "tab" || text == "\\t" || text == "\t") return '\t';
    if (text.size() == 1 && text[0] > ' ' && text[0] < 0x7F && text[0] != '"' &&
        !((text[0] >= '0' && text[0] <= '9') || (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        return text[0];
    throw UsageError("--delimiter takes one sign such as , ; | or the word tab, not '" + text + "'");
}

// "A,B,C" as its parts (none of them empty).
std::vector<std::string> parse_list(const std::string& option, const std::string& text) {
    std::vector<std::string> items;
    size_t i = 0;
    while (true) {
        const size_t j = text.find(',', i);
        items.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (items.back().empty()) throw UsageError(option + " takes names separated by commas, e.g. A,B,C");
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return items;
}

std::vector<int> parse_widths(const std::string& text) {
    std::vector<int> widths;
    size_t i = 0;
    while (true) {
        size_t j = text.find(',', i);
        const std::string item = text.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (item.empty() || item.size() > 3 || item.find_first_not_of("0123456789") != std::string::npos)
            throw UsageError("--widths takes field lengths separated by commas, e.g. 20,12,6,20");
        const int n = std::stoi(item);
        if (n < 1 || n > 80) throw UsageError("--widths: a field length is 1 to 80, not " + item);
        widths.push_back(n);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return widths;
}

void set_option(Options& o, const std::string& name, const std::string& value) {
    if (name == "-o" || name == "--output") o.output = value;
    else if (name == "-f" || name == "--format") o.format = parse_format(value);
    else if (name == "--table") o.table = value;
    else if (name == "--widths") o.widths = parse_widths(value);
    else if (name == "--header") { o.header = value; o.header_given = true; }
    else if (name == "--keep-blanks") o.keep_blanks = true;
    else if (name == "--force") o.force = true;
    else if (name == "--replace-unknown") o.replace_unknown = true;
    else if (name == "-d" || name == "--delimiter") o.delimiter = parse_delimiter(value);
    else if (name == "--no-header") o.no_header = true;
    else if (name == "--headings") o.headings = parse_list(name, value);
    else if (name == "--columns") o.columns = parse_list(name, value);
    else if (name == "--truncate") o.truncate = true;
    else if (name == "--fill") o.fill = true;
    else if (name == "--closest") o.closest = true;
    else if (name == "--append") o.append = true;
    else if (name == "--dialect") {
        if (value == "postgresql") o.dialect = Dialect::postgresql;
        else if (value != "any") throw UsageError("--dialect takes postgresql (or any), not '" + value + "'");
    }
    else throw UsageError("unknown option '" + name + "'");
}

// Which options each command accepts.
void check_allowed(const Options& o, const std::vector<std::string>& given) {
    for (const std::string& name : given) {
        const bool output = name == "-o" || name == "--output";
        const bool format = name == "-f" || name == "--format";
        bool ok = false;
        const bool delimiter = name == "-d" || name == "--delimiter";
        if (o.command == "export") ok = output || format || delimiter || name == "--keep-blanks" || name == "--dialect";
        else if (o.command == "import")
            ok = output || format || delimiter || name == "--table" || name == "--widths" || name == "--header" ||
                 name == "--force" || name == "--replace-unknown" || name == "--no-header" || name == "--headings" ||
                 name == "--columns" || name == "--truncate" || name == "--fill" || name == "--closest" ||
                 name == "--append";
        if (!ok) throw UsageError("option '" + name + "' does not belong to " + o.command);
    }
}

Options parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional, given;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        std::string name = arg, value;
        bool has_value = false;
        const size_t eq = arg.find('=');
        if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_value = true;
        }
        if (takes_value(name)) {
            if (!has_value) {
                if (i + 1 >= argc) throw UsageError("option '" + name + "' needs a value");
                value = argv[++i];
            }
        } else if (has_value) {
            throw UsageError("option '" + name + "' takes no value");
        }
        set_option(o, name, value);
        given.push_back(name);
    }
    if (positional.empty()) throw UsageError("no command given");
    o.command = positional[0];
    if (o.command != "info" && o.command != "check" && o.command != "export" && o.command != "import")
        throw UsageError("unknown command '" + o.command + "'");
    if (positional.size() < 2) throw UsageError(o.command + " needs a file argument");
    if (positional.size() > 2) throw UsageError("too many arguments: '" + positional[2] + "'");
    o.input = positional[1];
    check_allowed(o, given);
    if (o.command == "import" && o.output.empty()) throw UsageError("import needs -o DB");
    if (o.command == "import" && o.output == "-") throw UsageError("import writes a database, not standard output");
    if (o.command != "import" && o.input == "-") throw UsageError(o.command + " reads a database, not standard input");
    return o;
}

}  // namespace

std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

Format format_of_name(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::none;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (ext == "csv") return Format::csv;
    if (ext == "tsv" || ext == "tab") return Format::tsv;
    if (ext == "json") return Format::json;
    if (ext == "jsonl" || ext == "ndjson") return Format::jsonl;
    if (ext == "sqlite" || ext == "sqlite3" || ext == "db") return Format::sqlite;
    if (ext == "sql") return Format::sql;
    return Format::none;
}

const char* format_name(Format format) {
    switch (format) {
    case Format::csv: return "CSV";
    case Format::tsv: return "TSV";
    case Format::json: return "JSON";
    case Format::jsonl: return "JSON Lines";
    case Format::sqlite: return "SQLite";
    case Format::sql: return "SQL";
    case Format::none: break;
    }
    return "?";
}

int run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage_text, stdout);
            std::fputs("\n", stdout);
            std::fputs(help_text, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("korvalis-data %s\n", console::program_version());
            return 0;
        }
        if (takes_value(argv[i])) ++i;
    }
    try {
        const Options options = parse(argc, argv);
        if (options.command == "info") return info_command(options);
        if (options.command == "check") return check_command(options);
        if (options.command == "export") return export_command(options);
        return import_command(options);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "korvalis-data: %s\n%s", e.what(), usage_text);
        return 2;
    } catch (const Refusal& e) {
        std::fprintf(stderr, "korvalis-data: %s\n", e.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "korvalis-data: out of memory\n");
        return 1;
    }
}

}  // namespace korvalis_data

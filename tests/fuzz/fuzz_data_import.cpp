// korvalis-data's import from any bytes: CSV, TSV, JSON Lines, JSON, an
// SQLite file, an .xlsx or .ods workbook or a dBase file. The reader either refuses the input or gives a table whose cells
// are all there (every row as wide as the heading row, the cells' ends in
// order inside the text) and at most one row past 5000; the whole import
// either refuses or writes a database that loads, with the rows the table
// had.
//
// Input: a byte choosing the format (bits 0-1: csv, tsv, jsonl, sqlite;
// bit 2: --replace-unknown; bit 3 with jsonl: JSON instead, an array or an
// object holding one; bit 4: xlsx, ods, dbf or csv instead), then the
// file's bytes.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/dbf_file.h"
#include "korvalis_data/sqlite_file.h"
#include "korvalis_data/text_readers.h"
#include "korvalis_data/workbook_files.h"
#include "console/files/files_testing.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

using korvalis_data::Format;
using korvalis_data::Table;

namespace {

std::string folder;

constexpr Format formats[8] = {Format::csv,  Format::tsv, Format::jsonl, Format::sqlite,
                               Format::xlsx, Format::ods, Format::dbf,   Format::csv};
constexpr const char* extensions[8] = {"csv", "tsv", "jsonl", "sqlite", "xlsx", "ods", "dbf", "csv"};

void check_table(const Table& t) {
    FUZZ_CHECK(t.rows() <= static_cast<size_t>(max_rows) + 1, "the reader went on past 5001 rows");
    FUZZ_CHECK(t.ends.size() == t.rows() * t.columns(), "a row with a missing or extra cell");
    uint32_t previous = 0;
    for (uint32_t end : t.ends) {
        FUZZ_CHECK(end >= previous && end <= t.text.size(), "cell ends out of order or past the text");
        previous = end;
    }
}

// The table the reader makes of the bytes, or false when it refuses them
// (a fault of the reader's own, or a refusal).
bool read_table(Format format, const std::string& bytes, bool replace_unknown, Table& table) {
    try {
        korvalis_data::SavedLayout layout;
        korvalis_data::ImportRules rules;
        rules.max_rows = max_rows;
        rules.how.replace = replace_unknown;
        korvalis_data::Faults faults("in");
        korvalis_data::TableBuilder builder("in", rules, faults);
        std::string copy = bytes;  // SQLite works on the bytes in place
        switch (format) {
            case Format::csv: korvalis_data::read_delimited(bytes, "in", korvalis_data::Syntax::csv, 0, builder); break;
            case Format::tsv: korvalis_data::read_delimited(bytes, "in", korvalis_data::Syntax::tsv, 0, builder); break;
            case Format::jsonl: korvalis_data::read_jsonl(bytes, "in", builder); break;
            case Format::xlsx: korvalis_data::read_xlsx(bytes, "in", "", rules.max_rows, builder); break;
            case Format::ods: korvalis_data::read_ods(bytes, "in", "", rules.max_rows, builder); break;
            case Format::dbf: korvalis_data::read_dbf(bytes, "in", nullptr, builder); break;
            case Format::json: {
                std::string key;
                korvalis_data::read_json(bytes, "in", builder, "", key);
                break;
            }
            default: korvalis_data::read_sqlite(copy, "in", "", builder, layout); break;
        }
        table = builder.finish();
        if (faults.count() > 0) return false;
    } catch (const korvalis_data::Refusal&) {
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = make_fuzz_folder("fuzz_data_import");
    console::files_testing::confine_to(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int kind = (data[0] & 3) | (data[0] & 16) >> 2;
    const bool json = kind == 2 && (data[0] & 8) != 0;
    const Format format = json ? Format::json : formats[kind];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    Table table;
    const bool readable = read_table(format, bytes, data[0] & 4, table);
    if (readable) check_table(table);

    const std::string input = folder + "/in." + (json ? "json" : extensions[kind]);
    std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;
    korvalis_data::Options o;
    o.command = "import";
    o.input = input;
    o.output = folder + "/OUT";
    o.format = format;
    o.force = true;
    o.replace_unknown = data[0] & 4;
    int status = -1;
    try {
        status = korvalis_data::import_command(o);
    } catch (const korvalis_data::Refusal&) {
    } catch (const korvalis_data::UsageError&) {
        FUZZ_CHECK(false, "the same command line is a usage error for some input");
    }
    if (status != 0) return 0;

    FUZZ_CHECK(readable, "an input the reader refuses was imported");
    Database::clear_rows();
    Database::data_file_name = folder + "/OUT.KDT";
    Database::form_file_name = folder + "/OUT.KFO";
    FUZZ_CHECK(DatabaseFiles::read_attempt() == 0, "the imported database does not load");
    FUZZ_CHECK(static_cast<size_t>(Database::row_count) == table.rows(), "the import lost or added rows");
    Database::clear_rows();
    return 0;
}

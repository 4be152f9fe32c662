// Loading a database from any bytes: the form file and the data file are
// laid out in a temporary folder and read by the one reader korvalis uses.
// Whatever the bytes, the read ends with a refusal or with at most 5000
// rows of 80 characters; when it loads, writing the database back gives
// files that load to the same identifier, header, layout and rows.
//
// Input: a flag byte, then the form file (829 bytes, or with flag bit 0 a
// size of its own from the next byte), then the data file. Flag bit 1
// repeats the data file past 5000 records; bit 2 with the high nibble caps
// the storage blocks, as memory running out does.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "console/files/files_testing.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/model/remembered_inputs.h"
#include "fuzz_check.h"
#include "fuzz_folder.h"

namespace df = DatabaseFiles;

namespace {

std::string folder;

void put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
}

void use_pair(const std::string& stem) {
    Database::data_file_name = folder + "/" + stem + ".KDT";
    Database::form_file_name = df::form_name_of(Database::data_file_name);
}

void fresh_database() {
    Database::clear_rows();
    Database::reset();
    Database::block_limit = -1;
    FilteredView::mask_on = false;
    df::mask_filter_matches = nullptr;
}

struct Loaded {
    std::string identifier, header;
    int field_count = 0;
    std::vector<int> lengths;
    std::vector<std::string> headings;
    std::vector<std::string> rows;
};

Loaded snapshot() {
    Loaded l;
    l.identifier = Database::identifier;
    l.header = Database::header;
    l.field_count = Database::layout.field_count;
    for (int i = 1; i <= max_fields; ++i) {
        l.lengths.push_back(Database::layout.lengths[i]);
        l.headings.push_back(Database::layout.headings[i]);
    }
    for (int32_t r = 1; r <= Database::row_count; ++r) l.rows.push_back(Database::rows[r].text());
    return l;
}

bool operator==(const Loaded& a, const Loaded& b) {
    return a.identifier == b.identifier && a.header == b.header && a.field_count == b.field_count &&
           a.lengths == b.lengths && a.headings == b.headings && a.rows == b.rows;
}

void check_table() {
    FUZZ_CHECK(Database::row_count >= 0 && Database::row_count <= max_rows, "row count out of range");
    for (int32_t r = 1; r <= Database::row_count; ++r)
        FUZZ_CHECK(Database::rows[r].length == row_width, "a row without its length byte of 80");
}

void check_layout() {
    const FieldLayout& l = Database::layout;
    FUZZ_CHECK(Database::identifier.size() <= 8, "identifier longer than 8");
    FUZZ_CHECK(Database::header.size() <= 80, "header longer than 80");
    FUZZ_CHECK(l.field_count <= max_fields, "more than 9 fields");
    FUZZ_CHECK(l.line_width <= row_width, "line wider than 80");
    for (int i = 1; i <= l.field_count; ++i) {
        FUZZ_CHECK(l.headings[i].size() <= 80, "heading longer than 80");
        if (l.lengths[i] != 0)
            FUZZ_CHECK(l.starts[i] >= 1 && l.starts[i] + l.lengths[i] - 1 <= row_width,
                       "a field past column 80");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = make_fuzz_folder("fuzz_database_files");
    console::files_testing::confine_to(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t form_size = df::form_record_size;
    if (flags & 1) {
        if (rest.empty()) return 0;
        form_size = static_cast<uint8_t>(rest[0]) * 4u;
        rest.erase(0, 1);
    }
    std::string form = rest.substr(0, form_size);
    std::string records = rest.substr(form.size());
    if ((flags & 2) && !records.empty()) {
        std::string many;
        while (many.size() < (max_rows + 3) * df::data_record_size) many += records;
        records = many;
    }

    fresh_database();
    put("IN.KFO", form);
    put("IN.KDT", records);
    use_pair("IN");
    if (flags & 4) Database::block_limit = flags >> 4;
    int err = df::read_attempt();
    Database::block_limit = -1;

    FUZZ_CHECK(err == 0 || err == df::broken_form_file || err == df::broken_data_file,
               "a read of two existing files ends with a DOS error");
    check_table();
    if (err != df::broken_form_file) check_layout();
    if (err != 0) {
        fresh_database();
        return 0;
    }

    // What was read is what the file holds.
    size_t whole = records.size() / df::data_record_size;
    if (!df::storage_ran_out)
        FUZZ_CHECK(static_cast<size_t>(Database::row_count) == std::min<size_t>(whole, max_rows),
                   "rows lost or invented");
    for (int32_t r = 1; r <= Database::row_count; ++r)
        FUZZ_CHECK(Database::rows[r].text() ==
                       records.substr((r - 1) * df::data_record_size + 1, row_width),
                   "a row differs from its record");

    // Written back, it loads to the same database.
    Loaded before = snapshot();
    Database::first_row = 1;
    FUZZ_CHECK(df::write_form_attempt(folder + "/OUT.KFO") == 0, "writing the form failed");
    FUZZ_CHECK(df::write_data_attempt(folder + "/OUT.KDT") == 0, "writing the data failed");
    fresh_database();
    use_pair("OUT");
    FUZZ_CHECK(df::read_attempt() == 0, "the written files do not load");
    FUZZ_CHECK(snapshot() == before, "the written files load to another database");
    fresh_database();
    return 0;
}

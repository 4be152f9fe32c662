// The form file (one 829-byte record) and the data file (81-byte records)
// byte for byte: fixtures are laid out here from the offsets of the format,
// not written by the code under test; one read attempt takes them in, the
// writers produce the same bytes, and files that break the format are
// refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/files/files.h"
#include "console/files/files_testing.h"
#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/database/storage_texts.h"

namespace {

namespace df = DatabaseFiles;

// ---- fixtures from the byte layout ---------------------------------------------

struct FormFixture {
    // Written as a length byte and 8 characters, so at most 8 characters are kept.
    std::string identifier;
    std::string header;
    // Written as one byte at offset 90 and never checked against the size of lengths, so broken
    // counts can be built on purpose.
    int field_count;
    std::vector<int> lengths;  // up to 9; the rest 0
    // Up to 9 headings, each written as a length byte and 80 characters; any missing one is
    // written empty.
    std::vector<std::string> headings;
};

// A length byte, the text and blanks up to `size` characters. `length` may
// claim more than the text holds (a broken file).
std::string text_field(const std::string& text, size_t size, int length = -1) {
    // The length byte is the text's size unless it is overridden. The text is then padded, or cut,
    // to size. For example, text_field("KONYV", 8) gives 9 bytes: 5, then "KONYV", then three
    // blanks.
    std::string out(1, static_cast<char>(length < 0 ? text.size() : length));
    out += text;
    out.resize(1 + size, ' ');
    return out;
}

// 9 + 81 + 1 + 9 + 9 × 81 = 829 bytes, the only form size the reader accepts. The offset comments
// give where each part starts.
std::string form_bytes(const FormFixture& f) {
    std::string b = text_field(f.identifier, 8);            // 0..8
    b += text_field(f.header, 80);                          // 9..89
    b += static_cast<char>(f.field_count);                  // 90
    for (int i = 0; i < 9; ++i)                             // 91..99
        b += static_cast<char>(i < static_cast<int>(f.lengths.size()) ? f.lengths[i] : 0);
    for (int i = 0; i < 9; ++i)                             // 100..828
        b += text_field(i < static_cast<int>(f.headings.size()) ? f.headings[i] : "", 80);
    return b;
}

// One record: 80 as the length byte and the row's 80 characters.
std::string record(const std::string& text) {
    std::string r(1, '\x50');
    r += text;
    // Pads to one length byte plus 80 characters, and cuts off any text longer than 80.
    r.resize(81, ' ');
    return r;
}

// Rows of the layout 10, 5, 20: fields at columns 1, 12, 18 and │ (B3) at
// columns 11 and 17.
std::string row_10_5_20(const std::string& a, const std::string& b, const std::string& c) {
    // a is padded to 10 (index 0–9). 0xB3 goes at index 10, b is padded to end at index 15, and
    // 0xB3 goes at index 16. c is not padded here, because record() fills the row out to 80.
    std::string t = a;
    t.resize(10, ' ');
    t += '\xB3';
    t += b;
    t.resize(16, ' ');
    t += '\xB3';
    t += c;
    return t;
}

// Field starts 1, 12 and 18 and a line width of 38 follow from these lengths. The reading test
// checks that.
const FormFixture three_fields{"KONYV", "Hazi k\x94nyvt\xA0r", 3, {10, 5, 20},
                            {"Szerz\x94", "Ev", "C\xA1m"}};

// Database, FilteredView and the test hooks of the file layer are shared static state. Both SetUp
// and TearDown put them back so that one test's rows, mask or armed failure cannot leak into the
// next.
class DatabaseFilesFormat : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array;
        // afterwards it holds the created directory's name.
        char pattern[] = "/tmp/dbfiles_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        console::files_testing::reset();
        Database::block_limit = -1;
        Database::clear_rows();
        Database::reset();
        FilteredView::mask_on = false;
        df::mask_filter_matches = nullptr;
    }
    void TearDown() override {
        console::files_testing::reset();
        Database::clear_rows();
        Database::reset();
        FilteredView::mask_on = false;
        df::mask_filter_matches = nullptr;
        // The quotes keep the generated directory name as one shell word.
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    // Binary mode writes bytes such as 0xB3 and the length bytes unchanged. The temporary stream
    // closes at the end of the statement, so the file is complete before the code under test opens
    // it.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Names the pair as a load from the picker does.
    void name_pair(const std::string& data_name) {
        Database::data_file_name = path(data_name);
        Database::form_file_name = df::form_name_of(Database::data_file_name);
    }
    // find_first and find_next return 0 while entries remain. Hidden entries are requested too, so
    // the listing is not limited to visible files.
    std::vector<std::string> files_in_dir() const {
        std::vector<std::string> out;
        console::DirSearch s;
        console::DirEntry e;
        for (int err = console::find_first(dir + "/*.*", console::attr::hidden, s, e); err == 0;
             err = console::find_next(s, e))
            out.push_back(e.name);
        return out;
    }
};

// ---- reading --------------------------------------------------------------------

TEST_F(DatabaseFilesFormat, ReadsTheRowsAndDerivesTheLayout) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    // Zero records make an empty data file; three records are 3 × 81 = 243 bytes.
    const Case cases[] = {
        {"no rows: an empty data file", {}},
        {"three rows: 243 bytes",
         {row_10_5_20("Arany", "1877", "Toldi"), row_10_5_20("Pet\x93" "fi", "1845", "J\xA0nos vit\x82z"),
          row_10_5_20("", "", "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are rewritten for each case, so a case never depends on what the previous one
        // left on disk.
        put("KONYV.KFO", form_bytes(three_fields));
        std::string data;
        for (const std::string& r : c.rows) data += record(r);
        put("KONYV.KDT", data);
        name_pair("KONYV.KDT");

        // 0 means both files were taken in.
        ASSERT_EQ(df::read_attempt(), 0);
        EXPECT_EQ(Database::identifier, "KONYV");
        EXPECT_EQ(Database::header, "Hazi k\x94nyvt\xA0r");
        const FieldLayout& l = Database::layout;
        EXPECT_EQ(l.field_count, 3);
        // The layout arrays start at index 1. Lengths past the field count read as 0.
        EXPECT_EQ(std::vector<int>({l.lengths[1], l.lengths[2], l.lengths[3], l.lengths[4]}),
                  std::vector<int>({10, 5, 20, 0}));
        // Each start is one past the separator after the previous field: 1, then 1 + 10 + 1 = 12,
        // then 12 + 5 + 1 = 18.
        EXPECT_EQ(std::vector<int>({l.starts[1], l.starts[2], l.starts[3]}),
                  std::vector<int>({1, 12, 18}));
        EXPECT_EQ(l.line_width, 38);
        EXPECT_EQ(l.headings[1], "Szerz\x94");
        EXPECT_EQ(l.headings[3], "C\xA1m");
        ASSERT_EQ(Database::row_count, static_cast<int>(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            std::string want = c.rows[i];
            // A row held in memory is always the record's 80 characters, blanks included, whatever
            // the line width.
            want.resize(80, ' ');
            EXPECT_EQ(Database::rows[static_cast<int>(i) + 1].text(), want);
            EXPECT_EQ(Database::rows[static_cast<int>(i) + 1].length, 80);
        }
        if (c.rows.size() == 3) {
            EXPECT_EQ(data.size(), 243u);
            // The field is all 20 of its columns, so the trailing blanks are kept.
            EXPECT_EQ(Database::rows[2].field_text(3), "J\xA0nos vit\x82z         ");
        }
        Database::clear_rows();
    }
}

// The form name is built with an upper-case extension even when the data file's extension is lower
// case. The identifier then comes out as KONYV from the form's bytes, not "lista" from the file
// name.
TEST_F(DatabaseFilesFormat, TheIdentifierComesFromTheFormNotFromTheFileName) {
    put("lista.kdt", record(row_10_5_20("a", "b", "c")));
    put("lista.KFO", form_bytes(three_fields));  // beside it, another case
    name_pair("lista.kdt");
    EXPECT_EQ(Database::form_file_name, path("lista.KFO"));
    ASSERT_EQ(df::read_attempt(), 0);
    EXPECT_EQ(Database::identifier, "KONYV");
    EXPECT_EQ(Database::row_count, 1);
}

// The form is read first. With no form nothing is taken over; with a form but no data file, the
// identifier and layout are kept and the table stays empty. 2 and 3 are the DOS codes for a
// missing file and a missing path.
TEST_F(DatabaseFilesFormat, AMissingFileGivesItsDosErrorAfterTheFormIsTakenOver) {
    name_pair("KONYV.KDT");
    EXPECT_EQ(df::read_attempt(), 2) << "no form file";
    EXPECT_EQ(Database::identifier, "");

    put("KONYV.KFO", form_bytes(three_fields));
    EXPECT_EQ(df::read_attempt(), 2) << "no data file";
    EXPECT_EQ(Database::identifier, "KONYV");
    EXPECT_EQ(Database::layout.line_width, 38);
    EXPECT_EQ(Database::row_count, 0);

    Database::data_file_name = path("nope/KONYV.KDT");
    EXPECT_EQ(df::read_attempt(), 3) << "no folder";
}

// Each refused case is one byte over a limit, paired with an accepted case at the limit itself.
// The whole form must be exactly 829 bytes. In the 40+40 case, field 2 starts at column 42 and
// ends at column 81, while in 40+39 it ends at column 80.
TEST_F(DatabaseFilesFormat, AFormBreakingItsOwnLimitsIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool refused;
    };
    // Changes one byte of the valid form. Offset 0 is the identifier's length byte, 9 the
    // header's, 90 the field count, 91 field 1's length, and 100 + 8 × 81 = 748 heading 9's length
    // byte.
    auto with = [](size_t offset, uint8_t value) {
        std::string b = form_bytes(three_fields);
        b[offset] = static_cast<char>(value);
        return b;
    };
    FormFixture full = three_fields;
    full.field_count = 2;
    full.lengths = {40, 39};
    FormFixture over = full;
    over.lengths = {40, 40};
    FormFixture nine = three_fields;
    nine.field_count = 9;
    nine.lengths = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    FormFixture eight_chars = three_fields;
    eight_chars.identifier = "ABCDEFGH";
    const Case cases[] = {
        {"short: 828 bytes", form_bytes(three_fields).substr(0, 828), true},
        {"empty", "", true},
        {"two records", form_bytes(three_fields) + form_bytes(three_fields), true},
        {"identifier of 9", with(0, 9), true},
        {"identifier of 8", form_bytes(eight_chars), false},
        {"identifier with a slash", with(1, '/'), true},
        {"header of 81", with(9, 81), true},
        {"header of 80", with(9, 80), false},
        {"field count 10", with(90, 10), true},
        {"field count 9", form_bytes(nine), false},
        {"field count 0 (an abandoned definition)", with(90, 0), false},
        {"40 and 40 end past column 80", form_bytes(over), true},
        {"40 and 39 end in column 80", form_bytes(full), false},
        {"one length of 81", with(91, 81), true},
        {"heading 1 of 81", with(100, 81), true},
        {"heading 9 of 81", with(100 + 8 * 81, 81), true},
        {"heading 9 of 80", with(100 + 8 * 81, 80), false},
    };
    // The data file stays the same in every case, so a refusal can only come from the form.
    put("KONYV.KDT", record(row_10_5_20("x", "y", "z")));
    name_pair("KONYV.KDT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("KONYV.KFO", c.bytes);
        const int result = df::read_attempt();
        if (c.refused) {
            EXPECT_EQ(result, df::broken_form_file);
            // A refused form stops the reading before any record is taken in.
            EXPECT_EQ(Database::row_count, 0) << "the data file is not touched";
        } else {
            EXPECT_EQ(result, 0);
        }
        Database::clear_rows();
    }
}

TEST_F(DatabaseFilesFormat, ARecordOfAnotherLengthIsRefused) {
    put("KONYV.KFO", form_bytes(three_fields));
    name_pair("KONYV.KDT");
    const std::string good = record("egy") + record("ketto");
    std::string bad_length = good + record("harom");
    // Index 162 is the third record's length byte. Any length byte other than 80 makes the whole
    // data file broken, not just that record.
    bad_length[81 * 2] = 79;
    put("KONYV.KDT", bad_length);
    EXPECT_EQ(df::read_attempt(), df::broken_data_file);
    Database::clear_rows();
}

// A partial record after the whole ones (a save cut off, a copy broken
// off) does not hide the sound rows: they are read, and the stray bytes
// are counted for the warning.
TEST_F(DatabaseFilesFormat, APartialLastRecordIsLeftOutAndCounted) {
    put("KONYV.KFO", form_bytes(three_fields));
    name_pair("KONYV.KDT");
    const std::string good = record("egy") + record("ketto");
    struct Case {
        const char* name;
        std::string bytes;
        int32_t rows;
        int64_t stray;
    };
    // The stray count is the bytes past the last whole record. 2 × 81 + 40 = 202 bytes give 2 rows
    // and 40 stray bytes. A file of only 1 or 80 bytes gives no rows at all. The sound file, read
    // after 80 stray bytes, shows the count is reset on each reading.
    const Case cases[] = {
        {"40 bytes after two records", good + record("harom").substr(0, 40), 2, 40},
        {"one byte", "\x50", 0, 1},
        {"80 bytes", record("x").substr(0, 80), 0, 80},
        {"a sound file", good, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("KONYV.KDT", c.bytes);
        EXPECT_EQ(df::read_attempt(), 0);
        EXPECT_EQ(Database::row_count, c.rows);
        EXPECT_EQ(df::stray_bytes, c.stray);
        if (c.rows == 2) {
            // The first five characters of the second record.
            EXPECT_EQ(Database::rows[2].text(5), "ketto");
        }
        Database::clear_rows();
    }
}

// 5003 records are counted in the file, but only the first 5000 are kept. records_in_file is set
// only when rows were dropped; at exactly 5000 records it stays 0.
TEST_F(DatabaseFilesFormat, MoreRecordsThanTheTableHoldsKeepTheFirst5000) {
    put("KONYV.KFO", form_bytes(three_fields));
    std::string data;
    for (int i = 1; i <= 5003; ++i) data += record(std::to_string(i));
    put("KONYV.KDT", data);
    name_pair("KONYV.KDT");
    ASSERT_EQ(df::read_attempt(), 0);
    EXPECT_EQ(Database::row_count, 5000);
    EXPECT_EQ(Database::rows[5000].text(4), "5000");
    EXPECT_EQ(df::records_in_file, 5003);

    put("KONYV.KDT", data.substr(0, 5000 * 81));
    ASSERT_EQ(df::read_attempt(), 0);
    EXPECT_EQ(Database::row_count, 5000);
    EXPECT_EQ(df::records_in_file, 0) << "exactly 5000 is no cut";
}

// ---- writing ---------------------------------------------------------------------

TEST_F(DatabaseFilesFormat, ARoundTripWritesTheSameBytes) {
    // The writers must give back every byte: the length bytes, the blank padding and the 829 and
    // 81-byte sizes.
    const std::string form = form_bytes(three_fields);
    const std::string data = record(row_10_5_20("Arany", "1877", "Toldi")) +
                             record(row_10_5_20("Pet\x93" "fi", "1845", "J\xA0nos")) +
                             record(row_10_5_20("", "", ""));
    put("KONYV.KFO", form);
    put("KONYV.KDT", data);
    name_pair("KONYV.KDT");
    ASSERT_EQ(df::read_attempt(), 0);

    ASSERT_EQ(df::write_form_attempt(path("MASIK.KFO")), 0);
    ASSERT_EQ(df::write_data_attempt(path("MASIK.KDT")), 0);
    EXPECT_EQ(get("MASIK.KFO"), form);
    EXPECT_EQ(get("MASIK.KDT"), data);
    EXPECT_EQ(get("MASIK.KDT").size(), 243u);
    EXPECT_EQ(get("MASIK.KFO").size(), 829u);
}

// After the reset there is one field of length 0 and no headings. With an empty table the data
// writer creates a file of 0 bytes.
TEST_F(DatabaseFilesFormat, TheFormRecordOfANewDatabase) {
    Database::identifier = "UJ";
    Database::header = "Fej";
    // After the reset: one field of length 0, every heading empty.
    ASSERT_EQ(df::write_form_attempt(path("UJ.KFO")), 0);
    FormFixture expected{"UJ", "Fej", 1, {}, {}};
    EXPECT_EQ(get("UJ.KFO"), form_bytes(expected));
    ASSERT_EQ(df::write_data_attempt(path("UJ.KDT")), 0);
    EXPECT_EQ(get("UJ.KDT"), "");
}

TEST_F(DatabaseFilesFormat, TheDataWriterHonoursTheWorkingRangeAndTheMask) {
    put("KONYV.KFO", form_bytes(three_fields));
    std::string data;
    for (const char* r : {"r1", "r2", "r3", "r4", "r5"}) data += record(r);
    put("KONYV.KDT", data);
    name_pair("KONYV.KDT");
    ASSERT_EQ(df::read_attempt(), 0);

    // Here row_count marks the last row of the working range, not a number of rows. Rows 2–4 are
    // written, which is bytes 81 up to 81 + 243.
    Database::first_row = 2;
    Database::row_count = 4;
    ASSERT_EQ(df::write_data_attempt(path("R.KDT")), 0);
    EXPECT_EQ(get("R.KDT"), data.substr(81, 3 * 81));
    Database::first_row = 1;
    Database::row_count = 5;

    // The filter gets table row numbers 1–5 and is consulted only while mask_on is set. A filter
    // that matches nothing still writes an empty file.
    df::mask_filter_matches = [](int32_t row) { return row % 2 == 1; };
    FilteredView::mask_on = true;
    ASSERT_EQ(df::write_data_attempt(path("M.KDT")), 0);
    EXPECT_EQ(get("M.KDT"), record("r1") + record("r3") + record("r5"));
    df::mask_filter_matches = [](int32_t) { return false; };
    ASSERT_EQ(df::write_data_attempt(path("N.KDT")), 0);
    EXPECT_EQ(get("N.KDT"), "");
}

TEST_F(DatabaseFilesFormat, AFailedWriteLeavesTheEarlierFileAndNoTemporary) {
    namespace ft = console::files_testing;
    put("KONYV.KFO", form_bytes(three_fields));
    put("KONYV.KDT", record("r1") + record("r2"));
    name_pair("KONYV.KDT");
    ASSERT_EQ(df::read_attempt(), 0);
    // Column 1 of row 1 changes in memory only, so the final successful write can be told apart
    // from the old file.
    Database::rows[1].at(1) = 'X';
    const std::string old_data = get("KONYV.KDT");
    const std::string old_form = get("KONYV.KFO");

    const ft::Step steps[] = {ft::Step::create_temp, ft::Step::write, ft::Step::fsync,
                              ft::Step::close, ft::Step::rename};
    // For each step of the write, the data writer and the form writer must both report failure.
    // Both old files must stay byte for byte, and only the two original names may remain in the
    // directory.
    for (ft::Step step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        // The injected failure is armed separately for each writer.
        ft::fail_next(step, ENOSPC);
        EXPECT_NE(df::write_data_attempt(Database::data_file_name), 0);
        ft::fail_next(step, ENOSPC);
        EXPECT_NE(df::write_form_attempt(Database::form_file_name), 0);
        EXPECT_EQ(get("KONYV.KDT"), old_data);
        EXPECT_EQ(get("KONYV.KFO"), old_form);
        EXPECT_EQ(files_in_dir(), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO"}));
        ft::reset();
    }
    ASSERT_EQ(df::write_data_attempt(Database::data_file_name), 0);
    // Index 1 is the first character after the length byte. The failed attempts left the changed
    // row in memory.
    EXPECT_EQ(get("KONYV.KDT")[1], 'X');
}

// ---- names -----------------------------------------------------------------------

TEST(DatabaseFileNames, PairsDirectoriesAndIdentifiers) {
    // form_name_of keeps the directory and base name as they are and puts on an upper-case .KFO.
    // name_in upper-cases the identifier and joins it with exactly one slash, whether or not the
    // directory already ends in one.
    EXPECT_EQ(df::form_name_of("/data/konyv.kdt"), "/data/konyv.KFO");
    EXPECT_EQ(df::name_in("/data", "konyv", ".KDT"), "/data/KONYV.KDT");
    EXPECT_EQ(df::name_in("/data/", "konyv", ".KFO"), "/data/KONYV.KFO");
    EXPECT_EQ(df::name_in("/", "X", ".KDT"), "/X.KDT") << "one separator in the root";
    // Accented letters as the case-blind look-up folds them: á é ö ü.
    EXPECT_EQ(df::file_identifier("\xA0\x82\x94\x81\x93z9_"), "\x8F\x90\x99\x9A\x93Z9_")
        << "ő (147) has no capital in the code page and stays";
}

// A message window holds 76 characters; the questions carry an identifier
// of up to 8 between quotes, the warning of a cut file a count of up to 10
// digits.
TEST(StorageTexts, EveryMessageFitsItsWindow) {
    namespace st = StorageTexts;
    for (std::string_view t : {st::loading, st::memory_full, st::broken_form_file, st::broken_data_file,
                               st::cut_file_kept, st::identifier_taken, st::rename_failed,
                               st::delete_question, st::delete_failed, st::not_loaded_yet, st::saving,
                               st::no_data_change, st::no_database, st::no_form_change, st::none_loaded,
                               st::overwrite_question})
        EXPECT_LE(t.size(), 76u) << t;
    // 10 characters are reserved: an 8-character identifier plus its two quote marks.
    for (std::string_view q : {st::form_not_saved, st::form_deleted, st::data_not_saved, st::data_deleted})
        EXPECT_LE(q.size() + 10, 76u) << q;
    EXPECT_LE(st::too_many_rows_before.size() + 10 + st::too_many_rows_after.size(), 76u);
    // Code page 437 bytes: ö is 94h.
    EXPECT_EQ(st::delete_question, "Biztos, hogy ki akarja t\x94r\x94lni? (I/N)");
}

}  // namespace

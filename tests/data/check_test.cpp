// check: the sample is sound; each broken form of either file is refused
// with what is wrong, and export refuses it too.
#include "data_fixture.h"

#include <algorithm>
#include <functional>

#include "korvalis/model/database.h"
#include "korvalis/model/database_files.h"

namespace {

// One way to break the sample pair: apply edits the form and data bytes in memory, fault is a
// piece of text the check report must contain, and name labels the generated test and picks the
// two special paths in ExportRefusesOrWarns.
struct Damage {
    const char* name;
    std::function<void(std::string& form, std::string& data)> apply;
    const char* fault;
};

// The sample form file is 829 bytes and each data row is 81 bytes, a length byte then 80
// characters. So d[81 * 6] is the length byte of the seventh row, which is why the fault says
// "first: row 7". Appending "stray" to the 200 whole rows leaves 5 bytes over.
const std::vector<Damage> damages = {
    {"form file one byte short", [](std::string& f, std::string&) { f.pop_back(); }, "not 829 bytes long"},
    {"form file one byte long", [](std::string& f, std::string&) { f.push_back(' '); }, "not 829 bytes long"},
    {"identifier of 9", [](std::string& f, std::string&) { f[0] = 9; }, "identifier length 9, at most 8"},
    {"identifier with a slash", [](std::string& f, std::string&) { f[3] = '/'; }, "a control character or a path separator"},
    {"header of 81", [](std::string& f, std::string&) { f[9] = 81; }, "header length 81, at most 80"},
    {"ten fields", [](std::string& f, std::string&) { f[90] = 10; }, "field count 10, at most 9"},
    {"fields past column 80", [](std::string& f, std::string&) { f[91] = 36; }, "reach column 81, past 80"},
    {"heading of 81", [](std::string& f, std::string&) { f[100 + 81 * 8] = 81; }, "heading 9 length 81"},
    {"partial record", [](std::string&, std::string& d) { d += "stray"; }, "ends in a partial record after 200 whole records"},
    {"length byte not 80", [](std::string&, std::string& d) { d[81 * 6] = 79; }, "1 rows have a length byte other than 80 (first: row 7)"},
    {"more than 5000 rows",
     [](std::string&, std::string& d) {
         // The first 81 bytes are one whole record, length byte included. Appending copies until
         // the size reaches 81 * 5001 turns the sample's 200 rows into exactly 5001.
         const std::string row = d.substr(0, 81);
         while (d.size() < 81u * 5001) d += row;
     },
     "holds 5001 rows; korvalis reads only the first 5000"},
};

// Each Damage entry runs both tests below on a fresh copy of the sample.
class BrokenDatabase : public DataTest, public ::testing::WithParamInterface<Damage> {};

// The damage is applied to the bytes read from the copied sample and written back, so every case
// starts from a sound pair.
TEST_P(BrokenDatabase, CheckNamesTheFaultAndFails) {
    copy_sample();
    std::string form = read("KONYVTAR.KFO"), data = read("KONYVTAR.KDT");
    GetParam().apply(form, data);
    write("KONYVTAR.KFO", form);
    write("KONYVTAR.KDT", data);
    // check prints its report on standard output, which is captured here. run() keeps only
    // standard error, in err.
    testing::internal::CaptureStdout();
    const int status = run({"check", "KONYVTAR"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(GetParam().fault), std::string::npos) << out;
    // "KONYVTAR.K" matches either file's name, so the report must say which file holds the fault.
    EXPECT_NE(out.find("fault: KONYVTAR.K"), std::string::npos) << "names the file: " << out;
}

// The default expectation is a refusal with status 1 and no output file. The two cases the model
// itself can load go down their own paths first.
TEST_P(BrokenDatabase, ExportRefusesOrWarns) {
    copy_sample();
    std::string form = read("KONYVTAR.KFO"), data = read("KONYVTAR.KDT");
    GetParam().apply(form, data);
    write("KONYVTAR.KFO", form);
    write("KONYVTAR.KDT", data);
    const int status = run({"export", "KONYVTAR", "-o", "out.csv"});
    // The model is asked directly whether it loads this pair. The export is expected to succeed
    // only if read_attempt returns 0; otherwise the case falls through to the refusal checks at
    // the end.
    if (std::string(GetParam().name) == "partial record") {
        // Export reads as korvalis loads: where the model takes the whole
        // records of such a file, so does export, with a warning.
        Database::clear_rows();
        Database::reset();
        Database::form_file_name = "KONYVTAR.KFO";
        Database::data_file_name = "KONYVTAR.KDT";
        if (DatabaseFiles::read_attempt() == 0) {
            ASSERT_EQ(status, 0) << err;
            EXPECT_NE(err.find("KONYVTAR.KDT ends in a partial record (5 stray bytes) after 200 whole ones"), std::string::npos) << err;
            const std::string csv = read("out.csv");
            // 201 line ends: one heading line plus the 200 whole records, with the stray bytes
            // dropped.
            EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 201);
            return;
        }
    }
    if (std::string(GetParam().name) == "more than 5000 rows") {
        // korvalis loads the first 5000 with a warning; so does export.
        ASSERT_EQ(status, 0) << err;
        EXPECT_NE(err.find("holds 5001 rows"), std::string::npos) << err;
        return;
    }
    // Every other damage must stop the export before out.csv is created, and the message must name
    // the faulty file.
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("KONYVTAR.K"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists("out.csv"));
}

// Test names allow only letters, digits and underscores, so every other character becomes '_'. For
// example, "more than 5000 rows" becomes "more_than_5000_rows".
INSTANTIATE_TEST_SUITE_P(Cases, BrokenDatabase, ::testing::ValuesIn(damages), [](const auto& p) {
    std::string name = p.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

using Check = DataTest;

TEST_F(Check, SampleIsSound) {
    copy_sample();
    testing::internal::CaptureStdout();
    // A name given with an extension, in mixed case, is accepted, and the report repeats it as
    // given.
    EXPECT_EQ(run({"check", "konyvtar.KFO"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "konyvtar.KFO: sound (200 rows)\n");
}

TEST_F(Check, MissingDataFileIsAFault) {
    copy_sample();
    std::filesystem::remove("KONYVTAR.KDT");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"check", "KONYVTAR"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("fault: KONYVTAR.KDT: not found"), std::string::npos);
}

TEST_F(Check, InfoShowsTheLayoutAndTheOddities) {
    copy_sample();
    std::string data = read("KONYVTAR.KDT");
    // Offset 1 skips row 1's length byte, so index 1 + 20 is the 21st character of row 1.
    data[1 + 20] = 'x';  // row 1: the separator after field 1
    // Row 2 starts at byte 81. The layout is 66 columns wide, so character 70 of that row lies
    // past the last field.
    data[81 + 70] = 'y';  // row 2: past the last field
    write("KONYVTAR.KDT", data);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"info", "KONYVTAR"}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("identifier: KONYVTAR\nheader:     H\xC3\xA1zi k\xC3\xB6nyvt\xC3\xA1r - a polc tartalma\n"
                       "fields:     4 (line width 66)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("      2     22      28  C\xC3\xADm\n"), std::string::npos) << out;
    EXPECT_NE(out.find("rows:       200\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1 rows lack a separator where the layout puts one (first: row 1)"), std::string::npos) << out;
    EXPECT_NE(out.find("1 rows hold characters past the last field"), std::string::npos) << out;
}

}  // namespace

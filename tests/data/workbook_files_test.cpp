// The workbooks (.xlsx, .ods) and dBase files both ways: the sample out and
// back, what LibreOffice saved coming in, the numbers a sheet gets, the
// code-page mark of a dBase file, and hostile archives and headers.
#include <zip.h>

#include <chrono>
#include <cstring>

#include "data_fixture.h"
#include "korvalis_data/sheet_cells.h"
#include "korvalis_data/zip_xml_input.h"

namespace {

const std::string fixtures = KORVALIS_FIXTURES_DIR;

class WorkbookFiles : public DataTest {
protected:
    // The UTF-8 CSV export of a database, without a byte order mark.
    std::string csv_of(const std::string& db) {
        EXPECT_EQ(run({"export", db, "-o", db + ".csv", "-q"}), 0) << err;
        std::string csv = read(db + ".csv");
        if (csv.rfind("\xEF\xBB\xBF", 0) == 0) csv.erase(0, 3);
        return csv;
    }
};

TEST_F(WorkbookFiles, WorkbooksWithBlanksKeptAndTheSameWidthsRebuildTheSampleByteForByte) {
    copy_sample();
    for (const char* ext : {"xlsx", "ods"}) {
        SCOPED_TRACE(ext);
        const std::string out = std::string("k.") + ext;
        ASSERT_EQ(run({"export", "KONYVTAR", "-o", out, "--keep-blanks"}), 0) << err;
        std::filesystem::create_directory(ext);
        ASSERT_EQ(run({"import", out, "-o", std::string(ext) + "/KONYVTAR", "--widths", "20,28,6,8", "--header",
                       "H\xC3\xA1zi k\xC3\xB6nyvt\xC3\xA1r - a polc tartalma"}),
                  0)
            << err;
        EXPECT_EQ(read(std::string(ext) + "/KONYVTAR.KDT"), read("KONYVTAR.KDT"));
        EXPECT_EQ(read(std::string(ext) + "/KONYVTAR.KFO"), read("KONYVTAR.KFO"));
    }
}

// Values a sheet could take for numbers and change (leading zeros, a
// trailing zero, an exponent, a sign) come back as they went, in every
// format; so do letters and signs.
TEST_F(WorkbookFiles, ValuesThatLookLikeNumbersComeBackAsTheyWere) {
    write("in.csv",
          "K\xC3\xB3" "d,\xC3\x81r,Megjegyz\xC3\xA9s\r\n"
          "007,12.50,1e5\r\n"
          "-3,0.1,+4\r\n"
          "1234567890123456,120,\"A & B <c> \"\"q\"\" \xC5\x91\xC5\xB1\"\r\n"
          ",-0,x  y\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "ORIG"}), 0) << err;
    const std::string original = csv_of("ORIG");
    for (const char* ext : {"xlsx", "ods", "dbf"}) {
        SCOPED_TRACE(ext);
        const std::string out = std::string("o.") + ext;
        ASSERT_EQ(run({"export", "ORIG", "-o", out}), 0) << err;
        ASSERT_EQ(run({"import", out, "-o", std::string("B") + ext}), 0) << err;
        std::string back = csv_of(std::string("B") + ext);
        // A dBase field name is ASCII: only the rows are compared there.
        if (std::string(ext) == "dbf") {
            EXPECT_EQ(back.substr(0, back.find('\n')), "KOD,AR,MEGJEGYZES\r");
            back = back.substr(back.find('\n'));
            EXPECT_EQ(back, original.substr(original.find('\n')));
        } else {
            EXPECT_EQ(back, original);
        }
    }
}

TEST(PlainNumbers, OnlyValuesASheetShowsAsTheyAreBecomeNumbers) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {{"12", true},     {"-3.5", true},  {"0", true},       {"0.1", true},
                 {"1290.5", true}, {"007", false},  {"12.50", false},  {"1e5", false},
                 {"+3", false},    {"-0", false},   {"1.", false},     {".5", false},
                 {"", false},      {" 1", false},   {"1,5", false},    {"1234567890123456", false},
                 {"123456789012345", true}};
    for (const auto& c : cases) EXPECT_EQ(korvalis_data::is_plain_number(c.text), c.plain) << c.text;
}

// Counts a sheet's cells by kind: numbers, and text.
struct CellKinds : korvalis_data::XmlHandler {
    int numbers = 0, strings = 0;
    void start(const char* name, const char** a) override {
        const char* t = korvalis_data::xml_attribute(a, "t");
        const char* type = korvalis_data::xml_attribute(a, "value-type");
        if (std::strcmp(name, "c") == 0) ++(t == nullptr || std::strcmp(t, "n") == 0 ? numbers : strings);
        if (std::strcmp(name, "table-cell") == 0 && type != nullptr)
            ++(std::strcmp(type, "float") == 0 ? numbers : strings);
    }
    void end(const char*) override {}
    void text(const char*, int) override {}
};

TEST_F(WorkbookFiles, PlainNumbersAreWrittenAsNumbersTheRestAsText) {
    copy_sample();
    // The sample's years and whole prices are numbers; 85.50 and the like
    // stay text, as do the authors, titles and headings.
    for (const char* ext : {"xlsx", "ods"}) {
        SCOPED_TRACE(ext);
        ASSERT_EQ(run({"export", "KONYVTAR", "-o", std::string("k.") + ext}), 0) << err;
        const std::string bytes = read(std::string("k.") + ext);
        const std::string shown = "k";
        korvalis_data::ZipXmlInput zip(bytes, shown, ext);
        CellKinds kinds;
        zip.parse(std::string(ext) == "xlsx" ? "xl/worksheets/sheet1.xml" : "content.xml", kinds);
        EXPECT_EQ(kinds.numbers + kinds.strings, 4 * 201);
        EXPECT_GT(kinds.numbers, 200);
        EXPECT_LT(kinds.numbers, 400);
    }
}

// Saved by LibreOffice Calc from libreoffice_hu.fods (see the fixtures'
// README): text with Hungarian letters, a number with a fraction, an
// empty cell, dates in a Hungarian form.
TEST_F(WorkbookFiles, WorkbooksLibreOfficeSavedImport) {
    const std::string expected =
        "Szerz\xC5\x91,C\xC3\xADm,\xC3\x81r,Megjelent\r\n"
        "Cseri \xC3\x81gota,Versek a hegyekr\xC5\x91l,1290.5,2026-12-13\r\n"
        "Kiss; Nagy,\"Az \"\"igazi\"\" kert\",990,\r\n"
        "\xC3\x96rk\xC3\xA9ny Istv\xC3\xA1n,T\xC5\xB1zf\xC3\xB6ld,,1999-01-02\r\n";
    for (const char* ext : {"xlsx", "ods"}) {
        SCOPED_TRACE(ext);
        ASSERT_EQ(run({"import", fixtures + "/libreoffice_hu." + ext, "-o", std::string("LO") + ext}), 0) << err;
        EXPECT_EQ(csv_of(std::string("LO") + ext), expected);
        ASSERT_EQ(run({"import", fixtures + "/libreoffice_hu." + ext, "-o", "NAMED", "--force", "--sheet",
                       "K\xC3\xB6nyvek"}),
                  0)
            << err;
        EXPECT_EQ(run({"import", fixtures + "/libreoffice_hu." + ext, "-o", "NONE", "--sheet", "Lap2"}), 1);
        EXPECT_NE(err.find("no sheet named Lap2"), std::string::npos) << err;
    }
}

// LibreOffice writes dBase text in the page it is told (cp852 here) but no
// mark: the import asks for --encoding. With the mark a DOS program
// writes, the letters come from the mark, and another mark reads them
// as another page's.
TEST_F(WorkbookFiles, DbfCodePageMarkIsHonoured) {
    const std::string lo = read(fixtures + "/libreoffice_cp852.dbf");
    ASSERT_EQ(lo[29], 0);
    write("none.dbf", lo);
    EXPECT_EQ(run({"import", "none.dbf", "-o", "NONE"}), 1);
    EXPECT_NE(err.find("--encoding"), std::string::npos) << err;

    std::string marked = lo;
    marked[29] = '\x64';  // cp852
    write("cp852.dbf", marked);
    ASSERT_EQ(run({"import", "cp852.dbf", "-o", "DOS"}), 0) << err;
    const std::string csv = csv_of("DOS");
    EXPECT_NE(csv.find("Cseri \xC3\x81gota,Versek a hegyekr\xC5\x91l,1290.5,2026-12-13\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\xC3\x96rk\xC3\xA9ny Istv\xC3\xA1n,T\xC5\xB1zf\xC3\xB6ld,"), std::string::npos) << csv;

    // --encoding reads the file without a mark, and overrides a mark.
    ASSERT_EQ(run({"import", "none.dbf", "-o", "GIVEN", "-e", "cp852"}), 0) << err;
    EXPECT_EQ(csv_of("GIVEN"), csv);
    EXPECT_EQ(run({"import", "cp852.dbf", "-o", "WIN", "-e", "cp1250", "--replace-unknown"}), 0) << err;
    EXPECT_EQ(csv_of("WIN").find("\xC5\x91"), std::string::npos);  // no ő: 0x8B is not ő in cp1250

    marked[29] = '\x01';  // cp437: 0xB5 is a box-drawing sign, not a letter
    write("cp437.dbf", marked);
    EXPECT_EQ(run({"import", "cp437.dbf", "-o", "US", "--replace-unknown"}), 0) << err;
    EXPECT_EQ(csv_of("US").find("\xC3\x81gota"), std::string::npos);
}

TEST_F(WorkbookFiles, DbfExportIsDbaseThreeInCp852WithItsMark) {
    copy_sample();
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "k.dbf"}), 0) << err;
    const std::string b = read("k.dbf");
    ASSERT_GT(b.size(), 32u);
    EXPECT_EQ(b[0], '\x03');
    EXPECT_EQ(b[29], '\x64');
    EXPECT_EQ(b.compare(32, 6, "SZERZO"), 0);
    // "Cseri Ágota": Á is 0xB5 in cp852.
    EXPECT_NE(b.find("Cseri \xB5gota"), std::string::npos);
    EXPECT_EQ(static_cast<size_t>(b[4] & 0xFF) | static_cast<size_t>(b[5] & 0xFF) << 8, 200u);
    // Another code page, its mark: Á is 0xC1 in cp1250.
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "w.dbf", "-e", "cp1250"}), 0) << err;
    const std::string w = read("w.dbf");
    EXPECT_EQ(w[29], '\xC8');
    EXPECT_NE(w.find("Cseri \xC1gota"), std::string::npos);
    // A workbook is UTF-8 inside: no other encoding for it.
    EXPECT_EQ(run({"export", "KONYVTAR", "-o", "w.xlsx", "-e", "cp1250"}), 2);
}

// A zip archive of one part, `size` bytes of blanks, deflated; its sizes
// in both headers replaced by `claimed` when it is not 0.
std::string zip_of_blanks(const char* name, size_t size, uint32_t claimed) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    std::string blanks(size, ' ');
    zip_file_add(z, name, zip_source_buffer(z, blanks.data(), blanks.size(), 0), 0);
    zip_close(z);
    zip_stat_t st;
    zip_source_open(buffer);
    zip_source_stat(buffer, &st);
    std::string bytes(st.size, '\0');
    zip_source_read(buffer, &bytes[0], bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (claimed != 0) {
        const auto put = [&](size_t at) {
            for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(claimed >> (8 * i));
        };
        put(bytes.find("PK\x03\x04") + 22);
        put(bytes.find("PK\x01\x02") + 24);
    }
    return bytes;
}

TEST_F(WorkbookFiles, ZipBombsAreRefusedQuickly) {
    const size_t over = korvalis_data::ZipXmlInput::part_limit + (1u << 20);
    for (uint32_t claimed : {0u, 1000u}) {
        SCOPED_TRACE(claimed);
        write("bomb.ods", zip_of_blanks("content.xml", over, claimed));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run({"import", "bomb.ods", "-o", "BOMB", "--force"}), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_NE(err.find("bomb.ods"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists("BOMB.KDT"));
    }
}

TEST_F(WorkbookFiles, HostileSheetsAndHeadersAreRefused) {
    const struct {
        const char* ext;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"xlsx", "PK not really", "not an xlsx file"},
        {"ods", "", "not an ods file"},
        // 32-byte header counting 1000 records of 5 bytes in a 100-byte file.
        {"dbf", std::string("\x03\x7e\x0c\x0d\xe8\x03\x00\x00\x41\x00\x05\x00", 12) + std::string(20, '\0') +
                    "NAME" + std::string(7, '\0') + "C" + std::string(4, '\0') + "\x04" + std::string(15, '\0') +
                    "\x0D" + std::string(34, ' '),
         "fewer records than its header counts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        write(std::string("bad.") + c.ext, c.bytes);
        EXPECT_EQ(run({"import", std::string("bad.") + c.ext, "-o", "BAD", "--force"}), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace

namespace {

// What LibreOffice makes of the files written here, when it is installed
// (it is not a dependency: without soffice the test is skipped): each
// converted back to CSV by soffice itself, UTF-8, text in quotes. The
// years and whole prices come out as numbers (no quotes), 85.50 as text,
// the letters as they were.
TEST_F(WorkbookFiles, LibreOfficeReadsWhatIsWritten) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "soffice is not installed";
    copy_sample();
    for (const char* ext : {"xlsx", "ods", "dbf"}) {
        SCOPED_TRACE(ext);
        const std::string out = std::string("k.") + ext;
        ASSERT_EQ(run({"export", "KONYVTAR", "-o", out}), 0) << err;
        const std::string command = "HOME=" + dir + " soffice --headless -env:UserInstallation=file://" + dir +
                                    "/lo --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir lo-out " +
                                    out + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string csv = read("lo-out/k.csv");
        if (std::string(ext) == "dbf") {
            // dBase has no numbers in character fields: all text.
            EXPECT_NE(csv.find("\"Cseri \xC3\x81gota\",\"Versek a hegyekr\xC3\xB6l\",\"1983\",\"85.50\""), std::string::npos)
                << csv.substr(0, 300);
        } else {
            EXPECT_NE(csv.find("\"B\xC3\xA1r\xC3\xA1ny Kelemen\",\"A csendes t\xC3\xB3 titka\",1978,120\n"),
                      std::string::npos)
                << csv.substr(0, 300);
            EXPECT_NE(csv.find("\"Cseri \xC3\x81gota\",\"Versek a hegyekr\xC3\xB6l\",1983,\"85.50\"\n"), std::string::npos);
        }
        std::filesystem::remove("lo-out/k.csv");
    }
}

}  // namespace

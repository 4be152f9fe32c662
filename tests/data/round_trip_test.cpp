// Out and back in: the sample database through each format.
#include "data_fixture.h"

namespace {

using RoundTrip = DataTest;

TEST_F(RoundTrip, SqliteWithBlanksKeptRebuildsTheSampleByteForByte) {
    copy_sample();
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "k.sqlite", "--keep-blanks"}), 0) << err;
    std::filesystem::create_directory("back");
    ASSERT_EQ(run({"import", "k.sqlite", "-o", "back/konyvtar"}), 0) << err;
    EXPECT_EQ(read("back/KONYVTAR.KDT"), read("KONYVTAR.KDT"));
    EXPECT_EQ(read("back/KONYVTAR.KFO"), read("KONYVTAR.KFO"));
}

TEST_F(RoundTrip, CsvWithBlanksKeptAndTheSameWidthsAndHeaderRebuildsTheSample) {
    copy_sample();
    ASSERT_EQ(run({"export", "konyvtar.kdt", "-o", "k.csv", "--keep-blanks"}), 0) << err;
    std::filesystem::create_directory("back");
    ASSERT_EQ(run({"import", "k.csv", "-o", "back/KONYVTAR", "--widths", "20,28,6,8", "--header",
                   "H\xC3\xA1zi k\xC3\xB6nyvt\xC3\xA1r - a polc tartalma"}),
              0)
        << err;
    EXPECT_EQ(read("back/KONYVTAR.KDT"), read("KONYVTAR.KDT"));
    EXPECT_EQ(read("back/KONYVTAR.KFO"), read("KONYVTAR.KFO"));
}

// A default export drops the blanks around values; what comes back in
// holds the same trimmed values, so its own export is the same file.
TEST_F(RoundTrip, DefaultExportImportedBackGivesTheSameTrimmedValues) {
    copy_sample();
    for (const char* ext : {"csv", "tsv", "json", "jsonl", "sqlite"}) {
        SCOPED_TRACE(ext);
        const std::string out = std::string("k.") + ext;
        ASSERT_EQ(run({"export", "KONYVTAR.KFO", "-o", out}), 0) << err;
        std::filesystem::create_directory(ext);
        const std::string back = std::string(ext) + "/KONYVTAR";
        ASSERT_EQ(run({"import", out, "-o", back}), 0) << err;
        ASSERT_EQ(run({"export", back, "-o", out + ".again", "-f", ext}), 0) << err;
        EXPECT_EQ(read(out + ".again"), read(out));
    }
    // The trimmed values are really trimmed: the price column of the first
    // row is right-aligned in the file, plain in the export.
    EXPECT_NE(read("k.csv").find("\r\nB\xC3\xA1r\xC3\xA1ny Kelemen,A csendes t\xC3\xB3 titka,1978,120\r\n"),
              std::string::npos);
}

TEST_F(RoundTrip, ValuesAndHeadingsThatLookLikeSqlComeBackAsTheyWere) {
    // Quotes of both kinds, a backslash and a statement in a value; headings
    // alike but for case, and with a double quote.
    write("in.csv",
          "Name,name,\"Say \"\"hi\"\"\"\r\n"
          "\"x'); DROP TABLE t; --\",back\\slash,\"a,b\"\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "SQLTEST"}), 0) << err;
    ASSERT_EQ(run({"export", "SQLTEST", "-o", "t.sqlite", "--keep-blanks"}), 0) << err;
    std::filesystem::create_directory("back");
    ASSERT_EQ(run({"import", "t.sqlite", "-o", "back/SQLTEST"}), 0) << err;
    EXPECT_EQ(read("back/SQLTEST.KDT"), read("SQLTEST.KDT"));
    EXPECT_EQ(read("back/SQLTEST.KFO"), read("SQLTEST.KFO"));
    ASSERT_EQ(run({"export", "SQLTEST", "-o", "t.sql"}), 0) << err;
    const std::string sql = read("t.sql");
    EXPECT_NE(sql.find("(\"Name\" TEXT, \"name_2\" TEXT, \"Say \"\"hi\"\"\" TEXT)"), std::string::npos) << sql;
    EXPECT_NE(sql.find("VALUES ('x''); DROP TABLE t; --', 'back\\slash', 'a,b');"), std::string::npos) << sql;
    ASSERT_EQ(run({"export", "SQLTEST", "-o", "t.jsonl"}), 0) << err;
    EXPECT_EQ(read("t.jsonl"),
              "{\"Name\":\"x'); DROP TABLE t; --\",\"name\":\"back\\\\slash\",\"Say \\\"hi\\\"\":\"a,b\"}\n");
}

// A spreadsheet in a Hungarian locale takes ; between values: written with
// -d, and found again on the way in.
TEST_F(RoundTrip, ASemicolonCsvComesBackThroughTheDetection) {
    write("in.csv", "A,B\r\n\"1,5\",\"x;y\"\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "T"}), 0) << err;
    ASSERT_EQ(run({"export", "T", "-o", "hu.csv", "-d", ";"}), 0) << err;
    EXPECT_EQ(read("hu.csv"), "A;B\r\n1,5;\"x;y\"\r\n");
    ASSERT_EQ(run({"import", "hu.csv", "-o", "BACK"}), 0) << err;
    EXPECT_NE(err.find("(CSV, separated by ';')"), std::string::npos) << err;
    EXPECT_EQ(read("BACK.KDT"), read("T.KDT"));
}

// PostgreSQL's text format both ways: what -f tsv writes, \copy reads.
TEST_F(RoundTrip, TsvEscapesAsPostgresqlDoes) {
    write("in.tsv", "A\tB\nC:\\\\temp\t\\N\n");
    ASSERT_EQ(run({"import", "in.tsv", "-o", "T"}), 0) << err;
    ASSERT_EQ(run({"export", "T", "-o", "out.tsv"}), 0) << err;
    EXPECT_EQ(read("out.tsv"), "A\tB\r\nC:\\\\temp\t\r\n");
}

TEST_F(RoundTrip, JsonIsAnArrayOfObjects) {
    write("in.csv", "A,B\r\n1,x\r\n2,y\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "T"}), 0) << err;
    ASSERT_EQ(run({"export", "T", "-o", "t.json"}), 0) << err;
    EXPECT_EQ(read("t.json"), "[\n{\"A\":\"1\",\"B\":\"x\"},\n{\"A\":\"2\",\"B\":\"y\"}\n]\n");
}

TEST_F(RoundTrip, AlikeHeadingsAreMadeUniqueKeysInJsonLines) {
    write("in.csv", "A,A,,\r\n1,2,3,4\r\n");
    ASSERT_EQ(run({"import", "in.csv", "-o", "DUP"}), 0) << err;
    ASSERT_EQ(run({"export", "DUP", "-o", "d.jsonl"}), 0) << err;
    EXPECT_EQ(read("d.jsonl"), "{\"A\":\"1\",\"A_2\":\"2\",\"field_3\":\"3\",\"field_4\":\"4\"}\n");
}

}  // namespace

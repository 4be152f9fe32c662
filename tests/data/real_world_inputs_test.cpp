// Files people have, each going in with at most one option: what each gives
// (rows of code page values) or the refusal it meets, and what the summary
// line says of it.
#include "data_fixture.h"

#include <sys/file.h>

#include "korvalis/model/database.h"
#include "korvalis_data/files_access.h"

namespace {

// One import case: the file to write or copy, the options added after "import FILE -o T", and
// either the rows the database must then hold or the refusal it must meet; words is matched as a
// substring of standard error, so an entry may give only part of the summary or refusal.
struct Input {
    const char* name;
    std::string file;                       // name in the test's folder
    std::string bytes;                      // empty: copied from the fixtures folder
    std::vector<std::string> options;
    std::vector<std::vector<std::string>> rows;  // expected values, or
    const char* words;                      // words of the summary, or of the refusal
    // When true the import must end with status 1 and leave the test's folder holding the input
    // file alone, and rows goes unchecked.
    bool refused = false;
    // The count of '\n' characters expected in standard error: a single summary or refusal line by
    // default, 2 or 3 where the refusal is reported on more than one line.
    size_t lines = 1;                       // of standard error
};

// Reads the headings back from Database::layout, whose fields run from 1 to field_count, and
// strips trailing blanks so they compare equal to the plain heading text.
std::vector<std::string> headings_of() {
    std::vector<std::string> h;
    for (int f = 1; f <= Database::layout.field_count; ++f) {
        std::string v = Database::layout.headings[f];
        while (!v.empty() && v.back() == ' ') v.pop_back();
        h.push_back(v);
    }
    return h;
}

// 90 characters, past the 80-column row the refusal below names, so it fails without --truncate
// and is cut to 74 with it: "short" (5) plus one separator plus 74 fills the 80 columns.
const std::string long_value(90, 'x');

// Each entry becomes one run of GoesInOrIsRefused; an empty bytes string copies the file from the
// fixtures folder, so an entry cannot write an empty file of its own. In "a row too wide" the
// fields are 2+10+50+60 = 122 long, plus 3 separators 125; with --truncate the widest two drop to
// 32 and 33, and 2+10+32+33+3 = 80.
const std::vector<Input> inputs = {
    // Code page: 0x82 é, 0x8F Á, 0x93 ő, 0x94 ö, 0x96 ű, 0x99 Ö, 0x81 ü, 0xA0 á, 0xA1 í.
    {"LibreOffice CSV in a Hungarian locale", "libreoffice_hu.csv", "", {},
     {{"Cseri \x8Fgota", "Versek a hegyekr\x93l", "1290,5", "2026. 12. 13."},
      {"Kiss; Nagy", "Az \"igazi\" kert", "990", ""},
      {"\x99rk\x82ny Istv\xA0n", "T\x96zf\x94ld", "", "1999. 01. 02."}},
     "3 rows, 4 fields from libreoffice_hu.csv (CSV, separated by ';')"},
    {"the same saved in Windows-1250", "libreoffice_hu_cp1250.csv", "", {"--encoding", "cp1250"},
     {{"Cseri \x8Fgota", "Versek a hegyekr\x93l", "1290,5", "2026. 12. 13."},
      {"Kiss; Nagy", "Az \"igazi\" kert", "990", ""},
      {"\x99rk\x82ny Istv\xA0n", "T\x96zf\x94ld", "", "1999. 01. 02."}},
     "3 rows, 4 fields from libreoffice_hu_cp1250.csv (CSV, separated by ';', cp1250)"},
    {"Windows-1250 without --encoding", "libreoffice_hu_cp1250.csv", "", {}, {},
     "korvalis-data: libreoffice_hu_cp1250.csv:1:7: not UTF-8 (the byte 0xF5); most likely cp1250 or iso-8859-2: "
     "give --encoding cp1250\n", true},
    {"DOS Hungarian without --encoding", "dos.csv", "N\n\x99rk\x82ny Istv\xA0n\nT\xFBzf\x94ld\n", {}, {},
     "dos.csv:2:1: not UTF-8 (the byte 0x99); most likely cp852: give --encoding cp852", true},
    {"DOS Hungarian with it", "dos.csv", "N\n\x99rk\x82ny Istv\xA0n\nT\xFBzf\x94ld\x8B\n", {"-e", "cp852"},
     {{"\x99rk\x82ny Istv\xA0n"}, {"T\x96zf\x94ld\x93"}}, "(CSV, separated by ',', cp852)"},
    {"UTF-16 from a Windows program", "utf16.csv", std::string("\xFF\xFEN\0\n\0\x51\x01\n\0", 10), {}, {},
     "korvalis-data: utf16.csv: the file is UTF-16; give --encoding utf-16\n", true},
    {"UTF-16 given", "utf16.csv", std::string("\xFF\xFEN\0\n\0\x51\x01\n\0", 10), {"-e", "utf-16"},
     {{"\x93"}}, "(CSV, separated by ',', utf-16)"},
    {"a byte cp1250 has no letter for", "odd.csv", "N\nx\x98\n", {"-e", "cp1250"}, {},
     "odd.csv:2:2: the byte 0x98 means nothing in cp1250", true},
    {"tzdata's zone1970.tab", "zone1970.tab",
     "# tzdb timezone descriptions\n#\n#codes\tcoordinates\tTZ\tcomments\nHU\t+4730+01905\tEurope/Budapest\n"
     "# a comment between\nAT\t+4813+01620\tEurope/Vienna\n",
     {"--comment", "#", "--headings", "codes,coordinates,TZ", "-f", "tsv"},
     {{"HU", "+4730+01905", "Europe/Budapest"}, {"AT", "+4813+01620", "Europe/Vienna"}}, "2 rows, 3 fields"},
    {"comments before the heading row", "notes.csv", "# made by hand; twice\nA;B\n#1;2\n3;4\n", {"--comment", "#"},
     {{"3", "4"}}, "(CSV, separated by ';')"},
    {"JSON objects that differ in their keys", "mixed.json",
     "[{\"id\": 1, \"name\": \"a\"}, {\"name\": \"b\", \"note\": \"x\"}, {\"id\": 3}]",
     {}, {{"1", "a", ""}, {"", "b", "x"}, {"3", "", ""}}, "3 rows, 3 fields from mixed.json (JSON)"},
    {"JSON Lines that differ in their keys", "mixed.jsonl", "{\"A\":\"x\",\"B\":\"y\"}\n{\"C\":\"z\"}\n", {},
     {{"x", "y", ""}, {"", "", "z"}}, "2 rows, 3 fields"},
    {"a JSON object holding the array", "wrapped.json",
     "{\"version\": 2, \"meta\": {\"list\": [1, 2]}, \"3166-1\": [\n {\"alpha_2\": \"HU\"},\n {\"alpha_2\": \"AT\"}\n]}",
     {}, {{"HU"}, {"AT"}}, "2 rows, 1 field from wrapped.json (JSON, the array \"3166-1\")"},
    {"a JSON object holding two arrays", "two.json", "{\"a\": [{\"x\": 1}], \"b\": [{\"y\": 2}, {\"y\": 3}]}", {}, {},
     "korvalis-data: two.json: the object holds 2 arrays of objects (a, b); name one with --key NAME\n", true},
    {"the one named by --key", "two.json", "{\"a\": [{\"x\": 1}], \"b\": [{\"y\": 2}, {\"y\": 3}]}", {"--key", "b"},
     {{"2"}, {"3"}}, "(JSON, the array \"b\")"},
    {"a row too wide", "wide.csv",
     "id,date,title,description\n7,2026-12-13," + std::string(50, 't') + "," + std::string(60, 'd') + "\n", {}, {},
     "wide.csv: the fields are 2,10,50,60 long, with their separators 125 columns, past the 80 of a row; "
     "--truncate cuts the widest, --columns takes fewer, --widths sets them", true},
    {"the widest cut", "wide.csv",
     "id,date,title,description\n7,2026-12-13," + std::string(50, 't') + "," + std::string(60, 'd') + "\n" +
         "8,2026-12-14,short,\n",
     {"--truncate"}, {{"7", "2026-12-13", std::string(32, 't'), std::string(33, 'd')}, {"8", "2026-12-14", "short", ""}},
     "; 2 values cut to the field's length (title: 1 to 32 characters, description: 1 to 33 characters)"},
    {"a ragged CSV", "ragged.csv", "N,Y,Z\n1,2,3\n4\n5,6\n", {"--fill"},
     {{"1", "2", "3"}, {"4", "", ""}, {"5", "6", ""}}, "; 3 empty values added to short rows"},
    {"the same without --fill", "ragged.csv", "N,Y,Z\n1,2,3\n4\n", {}, {},
     "ragged.csv:3:1: row 2 has 1 value, the heading row 3; --fill pads a short row", true, 2},
    {"a headerless TSV", "zone.tab", "HU\t+4730+01905\tEurope/Budapest\nAT\t+4813+01620\tEurope/Vienna\n",
     {"--no-header", "-f", "tsv"},
     {{"HU", "+4730+01905", "Europe/Budapest"}, {"AT", "+4813+01620", "Europe/Vienna"}}, "2 rows, 3 fields"},
    {"headings given, a short first row filled", "zone.tab",
     "HU\t+4730+01905\tEurope/Budapest\nAQ\t-6617+11031\tAntarctica/Casey\tCasey\n",
     {"--headings", "code,coords,tz,comment", "--fill"},
     {{"HU", "+4730+01905", "Europe/Budapest", ""}, {"AQ", "-6617+11031", "Antarctica/Casey", "Casey"}},
     "2 rows, 4 fields from zone.tab (TSV) into T.KDT and T.KFO; 1 empty value added to short rows"},
    {"a JSON array", "countries.json",
     "[\n  {\"alpha_2\": \"HU\", \"name\": \"Hungary\", \"numeric\": \"348\"},\n"
     "  {\"name\": \"Ghana\", \"alpha_2\": \"GH\", \"numeric\": 288}\n]\n",
     {}, {{"HU", "Hungary", "348"}, {"GH", "Ghana", "288"}}, "2 rows, 3 fields from countries.json (JSON)"},
    {"a PostgreSQL COPY text dump", "dump.tsv",
     "id\tname\tnote\n1\tC:\\\\temp\t\\N\n2\t\\N\tsays \\101\\x42\n", {},
     {{"1", "C:\\temp", ""}, {"2", "", "says AB"}}, "2 rows, 3 fields from dump.tsv (TSV)"},
    {"Ő and ø under --closest", "names.csv", "N\n\xC5\x90rs\xC3\xA9g\nS\xC3\xB8ren\n", {"--closest"},
     {{"\x99rs\x82g"}, {"Soren"}}, "; 2 characters the code page lacks replaced by the closest"},
    {"the same without it", "names.csv", "N\n\xC5\x90rs\xC3\xA9g\nS\xC3\xB8ren\n", {}, {},
     "names.csv:2:1: row 1, column 1 (N): the value holds '\xC5\x90' (U+0150), which the code page lacks; "
     "--closest or --replace-unknown replaces it",
     true, 3},
    {"Greek has no closest letter", "greek.csv", "N\n\xCE\xB2\n", {"--closest"}, {},
     "'\xCE\xB2' (U+03B2), which the code page lacks; --replace-unknown replaces it\n", true, 2},
    // --closest goes by what the screen shows: the bytes for ô, û and Å
    // show ő, ű and Á, so the plain letter is closer.
    {"o circumflex and A ring under --closest", "names.csv", "N\nC\xC3\xB4te\n\xC3\x85land\n", {"--closest"},
     {{"Cote"}, {"Aland"}}, "; 2 characters the code page lacks replaced by the closest"},
    {"o circumflex without it", "names.csv", "N\nC\xC3\xB4te\n", {}, {},
     "which the code page lacks; --closest or --replace-unknown replaces it\n", true, 2},
    {"a line break has no closest letter", "lines.csv", "N\n\"two\nlines\"\n", {}, {},
     "the control character U+000A (a field holds one line); --replace-unknown replaces it\n", true, 2},
    {"an emoji has none", "emoji.csv", "N\nok \xF0\x9F\x98\x80\n", {}, {},
     "'\xF0\x9F\x98\x80' (U+1F600), which the code page lacks; --replace-unknown replaces it\n", true, 2},
    {"an invalid byte has none", "bytes.csv", "N\nok \xF5\n", {"-e", "utf-8"}, {},
     "the byte 0xF5, which is not UTF-8; --replace-unknown replaces it\n", true, 2},
    {"a long value with --truncate", "long.csv", "A,B\nshort," + long_value + "\n", {"--truncate"},
     {{"short", std::string(74, 'x')}}, "; 1 value cut to the field's length"},
    {"a long value without", "long.csv", "A,B\nshort," + long_value + "\n", {}, {},
     "a field length of 90 (1 to 80); --truncate cuts values to 80", true},
    {"a value over --widths", "long.csv", "A,B\nshort," + long_value + "\n", {"--widths", "5,20"}, {},
     "long.csv:2:7: row 1, column 2 (B): a value of 90 characters, the field holds 20; --truncate cuts it", true, 2},
    {"an unknown extension", "data.txt", "A,B\n1,2\n", {}, {},
     "data.txt: an unknown extension; name the format with -f", true},
    {"an unknown extension named", "data.txt", "A;B\n1;2\n", {"-f", "csv"}, {{"1", "2"}},
     "(CSV, separated by ';')"},
    {"columns chosen by name and number", "wide.csv", "a,b,c,d\n1,2,3,4\n", {"--columns", "d,B,1"},
     {{"4", "2", "1"}}, "1 row, 3 fields"},
};

// Joins the DataTest fixture, which supplies run, err, write, entries and rows_of as used below,
// with a parameter of type Input.
class RealWorldInput : public DataTest, public ::testing::WithParamInterface<Input> {};

TEST_P(RealWorldInput, GoesInOrIsRefused) {
    const Input& in = GetParam();
    // A fixture file keeps its name in the test's folder, so in.file is both the source name and
    // the target.
    if (in.bytes.empty())
        std::filesystem::copy_file(std::string(KORVALIS_FIXTURES_DIR) + "/" + in.file, in.file);
    else
        write(in.file, in.bytes);
    // The database is always named T, so the refused cases can check that no T files were left
    // behind.
    std::vector<std::string> args = {"import", in.file, "-o", "T"};
    args.insert(args.end(), in.options.begin(), in.options.end());
    const int status = run(args);
    // The cast is needed because std::count returns a signed difference and in.lines is size_t;
    // err is printed on failure so the whole output can be read.
    EXPECT_EQ(static_cast<size_t>(std::count(err.begin(), err.end(), '\n')), in.lines) << err;
    EXPECT_NE(err.find(in.words), std::string::npos) << err;
    if (in.refused) {
        EXPECT_EQ(status, 1);
        // Only the input remains: a refusal must write neither the data file nor the form file,
        // nor leave anything else beside them.
        EXPECT_EQ(entries(), std::vector<std::string>{in.file}) << "nothing written";
        return;
    }
    // ASSERT rather than EXPECT, so a failed import stops before rows_of reads a database that may
    // not exist.
    ASSERT_EQ(status, 0) << err;
    EXPECT_EQ(rows_of("T"), in.rows);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "UTF-16 given" is named UTF_16_given; the cast keeps isalnum defined for bytes of 0x80 and
// above.
INSTANTIATE_TEST_SUITE_P(Files, RealWorldInput, ::testing::ValuesIn(inputs), [](const auto& p) {
    std::string name = p.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

using Faults = DataTest;

// Every bad row, not the first: 20 shown as FILE:LINE:COLUMN, then the count.
TEST_F(Faults, UpToTwentyAreShownThenCounted) {
    std::string csv = "A,B\n";
    for (int i = 0; i < 25; ++i) csv += i % 2 == 0 ? "x\n" : "y,\xC3\xB4\n";
    write("bad.csv", csv);
    EXPECT_EQ(run({"import", "bad.csv", "-o", "T"}), 1);
    std::vector<std::string> lines;
    std::stringstream s(err);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    // 20 fault lines and the summary line; the other 5 faults appear only in the count.
    ASSERT_EQ(lines.size(), 21u) << err;
    EXPECT_EQ(lines[0], "bad.csv:2:1: row 1 has 1 value, the heading row 2; --fill pads a short row");
    // rfind with position 0 is a starts-with test; column 3 is the byte column after "y,".
    EXPECT_EQ(lines[1].rfind("bad.csv:3:3: row 2, column 2 (B): the value holds '\xC3\xB4' (U+00F4)", 0), 0u)
        << lines[1];
    EXPECT_EQ(lines[20], "korvalis-data: bad.csv: 25 faults (the first 20 shown); nothing written");
    EXPECT_EQ(entries(), std::vector<std::string>{"bad.csv"});
}

using Append = DataTest;

TEST_F(Append, AddsRowsWithTheSameFields) {
    // --widths 10,4 sets the field lengths once; the appends below must keep them.
    write("a.csv", "Név,Év\nAnna,1990\n");
    ASSERT_EQ(run({"import", "a.csv", "-o", "T", "--widths", "10,4"}), 0) << err;
    write("b.csv", "Név,Év\nBéla,1985\nCili,2001\n");
    // --append only adds rows: the headings must match the database's, and no widths are given
    // here.
    ASSERT_EQ(run({"import", "b.csv", "-o", "T", "--append"}), 0) << err;
    EXPECT_NE(err.find("2 rows, 2 fields from b.csv (CSV, separated by ',') added to T.KDT and T.KFO (now 3 rows)"),
              std::string::npos)
        << err;
    // The existing row comes first and the appended ones follow in file order, stored in the code
    // page, not in UTF-8.
    EXPECT_EQ(rows_of("T"), (std::vector<std::vector<std::string>>{{"Anna", "1990"}, {"B\x82la", "1985"}, {"Cili", "2001"}}));
    EXPECT_EQ(headings_of(), (std::vector<std::string>{"N\x82v", "\x90v"}));
    // Still 10 from the first import: the append did not widen the field for b.csv's values.
    EXPECT_EQ(Database::layout.lengths[1], 10);

    // A snapshot of the data file, so the refused appends below can be shown to leave it byte for
    // byte as it was.
    const std::string data = read("T.KDT");
    write("c.csv", "Name,Year\nDora,1970\n");
    // Refused because the heading differs from the database's field 1, although the field count
    // matches.
    EXPECT_EQ(run({"import", "c.csv", "-o", "T", "--append"}), 1);
    EXPECT_NE(err.find("\"Name\", where the database has field 1 \"Név\""), std::string::npos) << err;
    // "Dorottya Kovács" is 15 characters, past the 10 set by the first import; the column count is
    // in characters, not UTF-8 bytes.
    write("d.csv", "Név,Év\nDorottya Kovács,1970\n");
    EXPECT_EQ(run({"import", "d.csv", "-o", "T", "--append"}), 1);
    EXPECT_NE(err.find("d.csv:2:1: row 1, column 1 (Név): a value of 15 characters, the field holds 10"),
              std::string::npos)
        << err;
    EXPECT_EQ(read("T.KDT"), data);
    // Appending needs an existing database and does not create one.
    EXPECT_EQ(run({"import", "d.csv", "-o", "NONE", "--append"}), 1);
    EXPECT_NE(err.find("NONE.KDT: no such database to append to"), std::string::npos) << err;
}

TEST_F(Append, KeepsTheRowLimitAndTheLock) {
    std::string many = "N\n";
    // 4999 rows; the expected message below puts the database's room at one more.
    for (int i = 0; i < 4999; ++i) many += "r\n";
    write("many.csv", many);
    ASSERT_EQ(run({"import", "many.csv", "-o", "T"}), 0) << err;
    write("two.csv", "N\na\nb\n");
    // Two rows arrive where one fits, and the whole append is refused: not even the first row goes
    // in.
    EXPECT_EQ(run({"import", "two.csv", "-o", "T", "--append"}), 1);
    EXPECT_NE(err.find("row 2 (line 3): the database has room for 1 more row"), std::string::npos) << err;
    // Still 4999 rows of 81 bytes each: the refused append added none.
    EXPECT_EQ(read("T.KDT").size(), 4999u * 81);
    // A database held by a running korvalis: its flock on the data file
    // (another open file, so it is another holder, as another process is).
    const int fd = open("T.KDT", O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    write("one.csv", "N\na\n");
    EXPECT_EQ(run({"import", "one.csv", "-o", "T", "--append"}), 1);
    EXPECT_NE(err.find("korvalis has this database open"), std::string::npos) << err;
    // The lock is released only after the check, so the refused append is compared against a file
    // that nothing else has written.
    close(fd);
    EXPECT_EQ(read("T.KDT").size(), 4999u * 81);
}

}  // namespace

// The command line: a usage error gives 2, one line and the hint, --help
// and --version give 0, and the format follows -f, then the extension.
#include "data_fixture.h"

namespace {

using CommandLine = DataTest;

// Each invalid argument list must give status 2 and exactly two lines on standard error.
TEST_F(CommandLine, UsageErrorsExitWithTwo) {
    // The list covers no command, an unknown command, a missing or extra operand, an unknown
    // option, a bad format, an option without its value, an option of another command, bad
    // --widths lists, an input format without a reader, and "-" where a database name is needed.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"frobnicate", "X"},
        {"export"},
        {"export", "X", "Y"},
        {"export", "X", "--bogus"},
        {"export", "X", "-f", "xls"},
        {"export", "X", "-o"},
        {"export", "X", "--force"},
        {"info", "X", "--keep-blanks"},
        {"import", "in.csv"},
        {"import", "in.csv", "-o", "-"},
        {"import", "in.csv", "-o", "DB", "--widths", "20,,3"},
        {"import", "in.csv", "-o", "DB", "--widths", "0"},
        {"import", "in.csv", "-o", "DB", "--keep-blanks"},
        {"import", "in.csv", "-o", "DB", "--table", "t"},
        {"import", "in.sql", "-o", "DB"},
        {"check", "-"},
    };
    for (const auto& args : wrong) {
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(run(args), 2);
        // One line naming the fault, then the hint, as every command has it.
        ASSERT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        // rfind with position 0 matches only at the start, so this checks a prefix.
        EXPECT_EQ(err.rfind("korvalis-data: ", 0), 0u) << err;
        EXPECT_NE(err.find("\nTry 'korvalis-data --help' for more information.\n"), std::string::npos) << err;
    }
    EXPECT_EQ(run({"export", "X", "--force"}), 2);
    EXPECT_EQ(err.substr(0, err.find('\n')), "korvalis-data: option '--force' does not belong to export");
    // The message names the option by its long form even when it was given as -q.
    EXPECT_EQ(run({"info", "X", "-q"}), 2);
    EXPECT_EQ(err.substr(0, err.find('\n')), "korvalis-data: option '--quiet' does not belong to info");
}

// The forms the shared parser takes, on a real export and import: the
// value glued to the letter or after '=', options after the operands, a
// file that starts with a dash after "--", and -q leaving out the summary.
TEST_F(CommandLine, OptionsInEveryFormOfTheSharedParser) {
    copy_sample();
    // "-oa.csv" glues the value to the letter, and "-d;" makes the delimiter a semicolon.
    ASSERT_EQ(run({"export", "KONYVTAR", "-oa.csv", "-d;"}), 0) << err;
    // "Szerz\xC3\xB6" is 7 bytes, so the 8th byte is the delimiter that was chosen.
    EXPECT_EQ(read("a.csv").substr(0, 8), "Szerz\xC3\xB6;");
    EXPECT_NE(err.find("to a.csv (CSV)"), std::string::npos) << err;
    // A global -q before the command, a value after '=', and options after the operand. With -q
    // nothing at all reaches standard error.
    ASSERT_EQ(run({"-q", "export", "--format=tsv", "KONYVTAR", "--output", "b.out"}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(read("b.out").substr(0, 8), "Szerz\xC3\xB6\t");
    write("-x.csv", "A;B\n1;2\n");
    // After "--", "-x.csv" is taken as the input file. The next run, without it, reads it as the
    // option -x.
    ASSERT_EQ(run({"import", "-o", "T", "--quiet", "--", "-x.csv"}), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(run({"import", "-o", "U", "-x.csv"}), 2);
    EXPECT_EQ(err.substr(0, err.find('\n')), "korvalis-data: unknown option '-x'");
}

TEST_F(CommandLine, HelpAndVersion) {
    for (const char* arg : {"--help", "-h"}) {
        testing::internal::CaptureStdout();
        // Help is asked of a command, so the export options must appear in it, and it goes to
        // standard output.
        EXPECT_EQ(run({"export", arg}), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("--keep-blanks"), std::string::npos);
        EXPECT_NE(out.find("Exit status"), std::string::npos);
    }
    for (const char* arg : {"--version", "-V"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(run({arg}), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("korvalis-data ", 0), 0u);
    }
}

TEST_F(CommandLine, FormatFromOptionElseExtensionElseCsv) {
    copy_sample();
    // The extension is matched regardless of case: ".TSV" gives tab separators.
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "a.TSV"}), 0) << err;
    EXPECT_EQ(read("a.TSV").substr(0, 8), "Szerz\xC3\xB6\t");
    // -f outweighs the extension: a .tsv name with -f jsonl gets JSON lines, whose first byte is
    // '{'.
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "b.tsv", "-f", "jsonl"}), 0) << err;
    EXPECT_EQ(read("b.tsv")[0], '{');
    // An extension that names no format is refused (it would get CSV);
    // a name without one gets CSV.
    EXPECT_EQ(run({"export", "KONYVTAR", "-o", "lista.xls"}), 1);
    EXPECT_EQ(err, "korvalis-data: lista.xls: an unknown extension; name the format with -f (csv, tsv, json, jsonl, "
                   "sqlite, sql, xlsx, ods or dbf)\n");
    EXPECT_FALSE(std::filesystem::exists("lista.xls"));
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "c"}), 0) << err;
    EXPECT_EQ(read("c").substr(0, 8), "Szerz\xC3\xB6,");
    // A name with no extension gets CSV with CRLF line ends.
    EXPECT_EQ(read("c").substr(read("c").size() - 2), "\r\n");
    ASSERT_EQ(run({"export", "KONYVTAR", "--output=d.sql"}), 0) << err;
    EXPECT_NE(read("d.sql").find("BEGIN;\nDROP TABLE IF EXISTS \"KONYVTAR\";\nCREATE TABLE \"KONYVTAR\""), std::string::npos);
}

TEST_F(CommandLine, ExportOverTheDatabasesOwnFileIsRefused) {
    copy_sample();
    const std::string data = read("KONYVTAR.KDT"), form = read("KONYVTAR.KFO");
    // The match with the database's own files ignores case, so "konyvtar.kfo" is refused too. Both
    // files must come through unchanged.
    for (const char* out : {"KONYVTAR.KDT", "konyvtar.kfo"}) {
        EXPECT_EQ(run({"export", "KONYVTAR", "-o", out, "-f", "csv"}), 1);
        EXPECT_NE(err.find("is a file of the database being exported"), std::string::npos) << err;
    }
    EXPECT_EQ(read("KONYVTAR.KDT"), data);
    EXPECT_EQ(read("KONYVTAR.KFO"), form);
}

// The system's own reason, one line, and nothing left beside the target.
TEST_F(CommandLine, AFailedOutputSaysWhy) {
    // Writing to /dev/full fails with ENOSPC. Both a text writer and the SQLite writer must report
    // it as the same single line.
    copy_sample();
    for (const char* format : {"csv", "sqlite"}) {
        EXPECT_EQ(run({"export", "KONYVTAR", "-o", "/dev/full", "-f", format}), 1);
        EXPECT_EQ(err, "korvalis-data: /dev/full: no space left on device\n");
    }
    // /dev/null takes the output, so a target that is not a regular file is not refused for that
    // alone.
    ASSERT_EQ(run({"export", "KONYVTAR", "-o", "/dev/null"}), 0) << err;
}

TEST_F(CommandLine, OneRowIsOneRow) {
    write("one.csv", "A\r\nx\r\n");
    ASSERT_EQ(run({"import", "one.csv", "-o", "ONE"}), 0) << err;
    // The summary uses singular nouns for a count of 1, on import and on export alike.
    EXPECT_NE(err.find(": 1 row, 1 field from one.csv"), std::string::npos) << err;
    ASSERT_EQ(run({"export", "ONE", "-o", "back.csv"}), 0) << err;
    EXPECT_NE(err.find(": 1 row, 1 field from ONE.KDT"), std::string::npos) << err;
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"check", "ONE"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("sound (1 row)"), std::string::npos);
}

TEST_F(CommandLine, MissingDatabaseIsRefused) {
    EXPECT_EQ(run({"export", "NOPE", "-o", "x.csv"}), 1);
    EXPECT_NE(err.find("NOPE.KFO: no such file or directory"), std::string::npos) << err;
    EXPECT_EQ(run({"import", "nope.csv", "-o", "DB"}), 1);
    EXPECT_NE(err.find("nope.csv: no such file or directory"), std::string::npos) << err;
    // A refused command creates nothing in the folder. The .stderr file is already gone, since
    // run() removes it.
    EXPECT_TRUE(entries().empty());
}

}  // namespace

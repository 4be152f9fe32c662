// Inputs made to harm: terminal control bytes in what the messages quote,
// a file in UTF-16, an SQLite file whose schema computes a huge value.
// Each is refused with one clear message, and standard error stays text.
#include <sqlite3.h>

#include "data_fixture.h"

namespace {

using HostileInput = DataTest;

// What a terminal would act on: C0 controls but the line ends, DEL, ESC's
// C1 twin, bytes that are not UTF-8.
void expect_plain_text(const std::string& err) {
    for (size_t i = 0; i < err.size(); ++i) {
        const auto b = static_cast<unsigned char>(err[i]);
        ASSERT_TRUE(b >= 0x20 || b == '\n') << "byte " << i << " of: " << err;
        ASSERT_NE(b, 0x7F) << err;
        ASSERT_TRUE(b != 0x9B && b != 0xE9) << "byte " << i << " of: " << err;
    }
}

TEST_F(HostileInput, ControlBytesInQuotedTextAreShownEscaped) {
    // A heading that retitles the window, a value with a C1 control, a row
    // too long for the widths asked: each fault quotes one of them. (A
    // byte that is not UTF-8 refuses the whole file before any fault: it is
    // quoted in the file's name below.)
    write("in.csv", "T\x1B]2;pwned\x07,B\r\nlong,\xC2\x9B" "2J\r\n");
    EXPECT_EQ(run({"import", "in.csv", "-o", "T", "--widths", "2,2"}), 1);
    expect_plain_text(err);
    EXPECT_NE(err.find("(T\\x1b]2;pwned\\x07)"), std::string::npos) << err;
    EXPECT_EQ(entries(), std::vector<std::string>{"in.csv"});
    // A file name is quoted as given.
    EXPECT_EQ(run({"import", "in\x1B[2J\xE9.csv", "-o", "T"}), 1);
    expect_plain_text(err);
    EXPECT_NE(err.find("in\\x1b[2J\\xe9.csv"), std::string::npos) << err;
}

TEST_F(HostileInput, Utf16IsOneLineThatSaysWhatToDo) {
    for (const std::string& bom : {std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        std::string text;
        for (const char c : std::string("Nev,Varos\r\nAnna,Pecs\r\n"))
            text += bom[0] == '\xFF' ? std::string{c, '\0'} : std::string{'\0', c};
        write("in.csv", bom + text);
        EXPECT_EQ(run({"import", "in.csv", "-o", "T"}), 1);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("in.csv: the file is UTF-16"), std::string::npos) << err;
        EXPECT_NE(err.find("convert it to UTF-8"), std::string::npos) << err;
        EXPECT_NE(err.find("--encoding utf-16"), std::string::npos) << err;
        EXPECT_EQ(entries(), std::vector<std::string>{"in.csv"});
    }
}

// SQLite files that would take gigabytes or minutes: each refused at once
// with one line, whether read where it lies or from standard input.
struct SqliteCase {
    const char* name;
    const char* sql;
    const char* refusal;
};

const SqliteCase sqlite_cases[] = {
    {"a generated column of 900 million bytes",
     // (the column added after the row: an insert would compute it)
     "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');"
     "ALTER TABLE t ADD COLUMN b TEXT GENERATED ALWAYS AS (printf('%.*c', 900000000, 'x')) VIRTUAL;",
     "evil.sqlite: table t: column b is computed as it is read (a generated column)"},
    {"a CHECK of 900 million bytes",
     "CREATE TABLE t (a TEXT CHECK (length(printf('%.*c', 900000000, 'x')) > 0));"
     "PRAGMA ignore_check_constraints = ON; INSERT INTO t VALUES (printf('%.*c', 100, 'x'));",
     "evil.sqlite: heading row, column 1: a field length of 100 (1 to 80)"},
    {"a stored value of 100,000 bytes",
     "CREATE TABLE t (a TEXT); INSERT INTO t VALUES (printf('%.*c', 100000, 'x'));",
     "evil.sqlite: table t: a value longer than 65536 bytes, far more than a korvalis field holds"},
};

TEST_F(HostileInput, SqliteThatWouldTakeGigabytesIsRefusedAtOnce) {
    for (const SqliteCase& c : sqlite_cases) {
        std::filesystem::remove("evil.sqlite");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open("evil.sqlite", &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        for (const bool piped : {false, true}) {
            const int saved = dup(0);
            const int fd = open("evil.sqlite", O_RDONLY);
            dup2(fd, 0);
            close(fd);
            const int status = run({"import", piped ? "-" : "evil.sqlite", "-f", "sqlite", "-o", "T"});
            dup2(saved, 0);
            close(saved);
            EXPECT_EQ(status, 1) << c.name;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
            // Standard input is shown by that name.
            const std::string words = piped ? "standard input" + std::string(c.refusal).substr(11) : c.refusal;
            EXPECT_NE(err.find(words), std::string::npos) << c.name << ": " << err;
            EXPECT_EQ(entries(), std::vector<std::string>{"evil.sqlite"}) << c.name;
        }
    }
}

}  // namespace

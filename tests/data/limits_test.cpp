// The limits of a korvalis database at an import, each just inside and just
// past: fields, row width, rows, a value's length, an existing database.
#include "data_fixture.h"

#include <sys/file.h>

namespace {

// A CSV of `columns` headings A1.. and `rows` rows of `value` each.
std::string csv(int columns, int rows, const std::string& value = "x") {
    // For example, csv(2, 1) gives "A1,A2\r\nx,x\r\n": headings A1 to A2, then one row of the same
    // value in each column.
    std::string s;
    for (int c = 1; c <= columns; ++c) s += (c > 1 ? ",A" : "A") + std::to_string(c);
    s += "\r\n";
    std::string row;
    for (int c = 1; c <= columns; ++c) row += (c > 1 ? "," : "") + value;
    row += "\r\n";
    for (int r = 0; r < rows; ++r) s += row;
    return s;
}

struct Limit {
    const char* name;
    int columns;
    int rows;
    std::string value;
    std::vector<std::string> options;
    // A nullptr refusal means the import must succeed. Otherwise the text must appear in the
    // message.
    const char* refusal;  // nullptr: taken
};

const std::vector<Limit> limits = {
    {"nine columns", 9, 1, "x", {}, nullptr},
    {"ten columns", 10, 1, "x", {}, "heading row, column 10: more than 9 columns"},
    {"width 80", 2, 1, "x", {"--widths", "40,39"}, nullptr},
    {"width 81", 2, 1, "x", {"--widths", "40,40"}, "in.csv: the fields are 40,40 long, with their separators 81 columns, past the 80 of a row; "
     "--truncate cuts the widest, --columns takes fewer, --widths sets them"},
    {"one field of 80", 1, 1, std::string(80, 'y'), {}, nullptr},
    {"one field of 81", 1, 1, std::string(81, 'y'), {}, "heading row, column 1: a field length of 81"},
    {"widths from values past 80", 9, 1, "123456789", {}, "the fields are 9,9,9,9,9,9,9,9,9 long, with their separators 89 columns"},
    {"5000 rows", 1, 5000, "x", {}, nullptr},
    {"5001 rows", 1, 5001, "x", {}, "row 5001 (line 5002): more than 5000 rows"},
    {"value longer than its field", 2, 1, "abc", {"--widths", "3,2"}, "in.csv:2:5: row 1, column 2 (A2): a value of 3 characters, the field holds 2; --truncate cuts it"},
    {"widths for other columns", 2, 1, "x", {"--widths", "3"}, "--widths gives 1 lengths, the input has 2 columns"},
};

class Limits : public DataTest, public ::testing::WithParamInterface<Limit> {};

// Each Limit runs on a CSV built by csv() with its own options added.
TEST_P(Limits, TakenOrRefusedWithNothingWritten) {
    const Limit& l = GetParam();
    write("in.csv", csv(l.columns, l.rows, l.value));
    std::vector<std::string> args = {"import", "in.csv", "-o", "LIM"};
    args.insert(args.end(), l.options.begin(), l.options.end());
    const int status = run(args);
    if (l.refusal == nullptr) {
        ASSERT_EQ(status, 0) << err;
        // The form file is always 829 bytes, and the data file holds 81 bytes per row.
        EXPECT_EQ(read("LIM.KFO").size(), 829u);
        EXPECT_EQ(read("LIM.KDT").size(), 81u * static_cast<size_t>(l.rows));
        // For example, count(1, "row") gives "1 row" and count(2, "field") gives "2 fields".
        const auto count = [](int n, const char* one) {
            return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
        };
        EXPECT_NE(err.find(count(l.rows, "row") + ", " + count(l.columns, "field")), std::string::npos) << err;
        return;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("in.csv: "), std::string::npos) << err;
    EXPECT_NE(err.find(l.refusal), std::string::npos) << err;
    // A refusal leaves nothing but the input in the folder: no database and no temporaries.
    EXPECT_EQ(entries(), std::vector<std::string>{"in.csv"});
}

INSTANTIATE_TEST_SUITE_P(Cases, Limits, ::testing::ValuesIn(limits), [](const auto& p) {
    std::string name = p.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

using ExistingDatabase = DataTest;

TEST_F(ExistingDatabase, IsRefusedWhateverTheCaseAndReplacedWithForce) {
    copy_sample();
    const std::string before = read("KONYVTAR.KDT");
    write("in.csv", "A\r\nnew\r\n");
    // "konyvtar" finds the existing KONYVTAR pair, so the import is refused and the data file is
    // left as it was.
    EXPECT_EQ(run({"import", "in.csv", "-o", "konyvtar"}), 1);
    EXPECT_NE(err.find("the database exists; --force replaces it"), std::string::npos) << err;
    EXPECT_EQ(read("KONYVTAR.KDT"), before);
    ASSERT_EQ(run({"import", "in.csv", "-o", "konyvtar", "--force"}), 0) << err;
    // --force keeps the existing upper-case names and leaves no temporaries behind.
    EXPECT_EQ(entries(), (std::vector<std::string>{"KONYVTAR.KDT", "KONYVTAR.KFO", "in.csv"}));
    // Offset 1 skips the first row's length byte.
    EXPECT_EQ(read("KONYVTAR.KDT").substr(1, 3), "new");
}

TEST_F(ExistingDatabase, OpenInKorvalisIsNotReplaced) {
    copy_sample();
    const std::string before = read("KONYVTAR.KDT");
    write("in.csv", "A\r\nnew\r\n");
    // korvalis holds an exclusive flock on the data file of the database
    // it has open; another open file description stands in for it here.
    const int fd = open("KONYVTAR.KDT", O_RDONLY);
    // LOCK_NB makes this assertion fail at once if the lock is already held, instead of blocking
    // the test.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(run({"import", "in.csv", "-o", "KONYVTAR", "--force"}), 1);
    EXPECT_NE(err.find("korvalis has this database open"), std::string::npos) << err;
    EXPECT_EQ(read("KONYVTAR.KDT"), before);
    close(fd);
    // Once the lock is released, the same forced import goes through.
    EXPECT_EQ(run({"import", "in.csv", "-o", "KONYVTAR", "--force"}), 0) << err;
}

TEST_F(ExistingDatabase, NameLongerThanEightOrWithASeparatorIsAUsageError) {
    write("in.csv", "A\r\nx\r\n");
    // Nine characters exceed the eight-character name limit, and "A.B" contains a separator. Both
    // are usage errors, with status 2.
    EXPECT_EQ(run({"import", "in.csv", "-o", "NINELETTR"}), 2);
    EXPECT_EQ(run({"import", "in.csv", "-o", "A.B"}), 2);
    EXPECT_EQ(run({"import", "in.csv", "-o", "k\xC3\xB6nyv"}), 0) << err;
    // The name is stored in upper case, including the accented letter: "könyv" becomes "KÖNYV".
    EXPECT_EQ(entries(), (std::vector<std::string>{"K\xC3\x96NYV.KDT", "K\xC3\x96NYV.KFO", "in.csv"}));
}

}  // namespace

// The sort's key and order, and the gap sort over the working range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvalis/listing/sort.h"
#include "listing_rows.h"

namespace {

class SortRules : public ::testing::Test {
protected:
    void SetUp() override { listing_rows::clear(); }
    void TearDown() override { listing_rows::clear(); }

    static std::vector<std::string> column(int f) {
        std::vector<std::string> out;
        for (int r = 1; r <= Database::row_count; ++r) {
            std::string s = listing_rows::field(r, f);
            s.erase(s.find_last_not_of(' ') + 1);
            out.push_back(s);
        }
        return out;
    }
    static SortKey field_key(int f) {
        return SortKey{Database::layout.starts[f], Database::layout.lengths[f]};
    }
};

TEST_F(SortRules, KeyFoldsTheAccentsAndKeepsTheCase) {
    listing_rows::lay_out({40});
    listing_rows::add_row({"ÁÉÖÜáéíóöőúüű│Ç"});
    // ő and ű are stored as 147 and 150; │ and Ç (128) stay as they are.
    EXPECT_EQ(sort_key(Database::rows[1], SortKey{1, 16}), "AEOUaeiooouuu\xB3\x80 ");
}

TEST_F(SortRules, ByteOrderDecides) {
    struct Case {
        std::string a, b;
        int sign;
    } cases[] = {
        {"Zoltan", "anna", -1},     // upper case before lower case
        {" 9", "10", -1},           // a blank before digits
        {"z", "\xB3", -1},          // the separator after the letters
        {"Abel", "Abel", 0},
        {"\x81", "\x7F", 1},        // bytes above 127 compare unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        const int got = compare_sort_keys(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
    }
}

struct SortCase {
    const char* name;
    int length;
    std::vector<std::string> values;
    bool ascending;
    std::vector<std::vector<std::string>> allowed;  // each an acceptable result
};

TEST_F(SortRules, SortsByOneFieldEitherWay) {
    const SortCase cases[] = {
        {"names ascending", 8, {"Zoltán", "anna", "Ábel", "Abel"}, true,
         {{"Abel", "Ábel", "Zoltán", "anna"}, {"Ábel", "Abel", "Zoltán", "anna"}}},
        {"names descending", 8, {"Zoltán", "anna", "Ábel", "Abel"}, false,
         {{"anna", "Zoltán", "Abel", "Ábel"}, {"anna", "Zoltán", "Ábel", "Abel"}}},
        {"right-aligned numbers", 4, {"   9", " 100", "  25"}, true, {{"   9", "  25", " 100"}}},
        {"left-aligned numbers sort as text", 4, {"9", "100", "25"}, true, {{"100", "25", "9"}}},
        {"two rows out of order swap", 4, {"b", "a"}, true, {{"a", "b"}}},
        {"one row stays", 4, {"b"}, true, {{"b"}}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        listing_rows::clear();
        listing_rows::lay_out({3, c.length});
        for (size_t i = 0; i < c.values.size(); ++i) listing_rows::add_row({std::to_string(i), c.values[i]});
        sort_rows(field_key(2), c.ascending);
        std::vector<std::string> got = column(2);
        // Right-aligned values keep their leading blanks in the comparison.
        bool ok = false;
        for (const auto& want : c.allowed) {
            std::vector<std::string> w = want;
            for (std::string& s : w) s.erase(s.find_last_not_of(' ') + 1);
            if (got == w) ok = true;
        }
        EXPECT_TRUE(ok) << ::testing::PrintToString(got);
    }
}

TEST_F(SortRules, RangeLeavesTheOtherRowsAndEachRowKeepsItsFields) {
    listing_rows::lay_out({3, 4});
    const char* values[] = {"k", "j", "i", "h", "g", "f", "e", "d", "c", "a"};
    for (int i = 0; i < 10; ++i) listing_rows::add_row({std::to_string(i + 1), values[i]});
    Database::first_row = 3;
    Database::row_count = 7;
    sort_rows(field_key(2), true);
    Database::first_row = 1;
    Database::row_count = 10;
    EXPECT_EQ(column(2), (std::vector<std::string>{"k", "j", "e", "f", "g", "h", "i", "d", "c", "a"}));
    // The first field travelled with its row.
    EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2", "7", "6", "5", "4", "3", "8", "9", "10"}));
}

TEST_F(SortRules, WholeLineKeyCountsTheSeparators) {
    listing_rows::lay_out({2, 2});
    listing_rows::add_row({"b", "a"});
    listing_rows::add_row({"a", "z"});
    listing_rows::add_row({"a ", "b"});
    sort_rows(SortKey{1, Database::layout.line_width}, true);
    // The keys are "a │b ", "a │z " and "b │a ": the second field decides
    // between the rows whose first fields are equal.
    EXPECT_EQ(column(1), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"b", "z", "a"}));
}

}  // namespace

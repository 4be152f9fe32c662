// The search's rules on a database in memory: case folding, where a search
// starts and continues, overlapping hits, the area searched (one field or
// the whole line), and replacing a match inside its field.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../fresh_cases.h"
#include "console/text/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/field_splice.h"
#include "korvalis/editing/search.h"
#include "listing_rows.h"

namespace {

using Hits = std::vector<std::pair<int, int>>;  // (row, position)

std::string cp(const std::string& utf8) { return console::utf8_to_cp437(utf8); }

class SearchRules : public FreshCasesTest {
protected:
    void SetUp() override {
        Database::block_limit = -1;
        Database::clear_rows();
        Database::reset();
        FilteredView::mask_on = false;
        SearchState::restart = true;
        SearchState::keep_row = false;
        SearchState::ask_each = true;
        SearchState::row = 0;
        SearchState::position = 0;
    }
    void TearDown() override { Database::clear_rows(); }

    static void lay_out(const std::vector<int>& lengths) { listing_rows::lay_out(lengths); }
    // Appends a row whose fields hold the given values (UTF-8).
    static void add_row(const std::vector<std::string>& fields) {
        ASSERT_TRUE(Database::can_add_row());
        Database::current_row = Database::row_count = Database::row_count + 1;
        Database::add_blank_row();
        for (size_t f = 0; f < fields.size(); ++f)
            put_field_text(Database::rows[Database::row_count], static_cast<int>(f + 1), cp(fields[f]));
    }
    // A new search as the dialog leaves it, from row 1.
    static void search_for(const std::string& utf8, int field) {
        SearchState::text = fold_case(cp(utf8));
        SearchState::field = static_cast<uint8_t>(field);
        SearchState::restart = true;
        Database::current_row = 1;
    }
    // Every hit in turn, the grid's current row following each one as
    // find-next does.
    static Hits all_hits() {
        Hits hits;
        while (find_next_match() && hits.size() < 50) {
            hits.emplace_back(SearchState::row, SearchState::position);
            Database::current_row = SearchState::row;
        }
        return hits;
    }
    static std::string field_of(int r, int f) {
        return console::cp437_to_utf8(Database::rows[r].field_text(f));
    }
};

TEST_F(SearchRules, FoldCaseRaisesOnlyTheLettersItKnows) {
    const std::pair<const char*, const char*> cases[] = {
        {"kovács", "KOVÁCS"},
        {"éáöü", "ÉÁÖÜ"},
        {"íóúőű", "íóúőű"},  // no upper-case forms in the table: they stay
        {"ÁÉÖÜ KIS", "ÁÉÖÜ KIS"},
        {"a-z 0-9 │", "A-Z 0-9 │"},
    };
    for (const auto& [in, want] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(console::cp437_to_utf8(fold_case(cp(in))), want);
    }
}

struct MatchCase {
    const char* name;
    std::vector<int> lengths;
    std::vector<std::vector<std::string>> rows;
    int field;  // 0 = all fields
    std::string text;
    Hits want;
};

TEST_F(SearchRules, FindsEveryHitInTurn) {
    const MatchCase cases[] = {
        {"kovács finds every case of its letters", {10},
         {{"KOVÁCS"}, {"Kovács"}, {"kovÁcs"}, {"Kovacs"}}, 1, "kovács", {{1, 1}, {2, 1}, {3, 1}}},
        {"í matches only itself", {10}, {{"Zsíros"}, {"ZSíROS"}, {"ZSIROS"}}, 1, "zsíros",
         {{1, 1}, {2, 1}}},
        {"a text longer than the field", {5, 10}, {{"ABCDE", "ABCDEF"}}, 1, "abcdef", {}},
        {"overlapping hits", {4}, {{"AAAA"}}, 1, "aa", {{1, 1}, {1, 2}, {1, 3}}},
        {"a field search stays in its field", {4, 4}, {{"AB", "ABAB"}}, 2, "ab", {{1, 1}, {1, 3}}},
        {"no hit across the separator", {5, 5}, {{"   AB", "CD"}}, 0, "abcd", {}},
        {"the separator is an ordinary character of the line", {5, 5}, {{"   AB", "CD"}}, 0,
         "b│c", {{1, 5}}},
        {"all fields give the column in the line", {5, 5}, {{"x", "KIS"}, {"KIS", ""}}, 0, "kis",
         {{1, 7}, {2, 1}}},
        {"a text longer than the line", {2, 2}, {{"AB", "CD"}}, 0, "ab│cd x", {}},
        {"an empty text", {5}, {{"AB"}}, 1, "", {}},
        {"rows without a hit are passed over", {6}, {{"x"}, {"y"}, {"xKISx"}, {"z"}}, 1, "kis",
         {{3, 2}}},
    };
    for (const MatchCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        lay_out(c.lengths);
        for (const auto& r : c.rows) add_row(r);
        search_for(c.text, c.field);
        EXPECT_EQ(all_hits(), c.want);
    }
}

TEST_F(SearchRules, WhereASearchStartsAndGoesOn) {
    lay_out({10});
    for (const char* v : {"", "xxKIS", "", "", "KIS KIS", "", "KIS"}) add_row({v});

    // A new text starts at the first row of the range, whatever the current
    // row; the current row is not touched by the search itself.
    search_for("kis", 1);
    Database::current_row = 6;
    ASSERT_TRUE(find_next_match());
    EXPECT_EQ(SearchState::row, 2);
    EXPECT_EQ(SearchState::position, 3);
    EXPECT_EQ(Database::current_row, 6);
    EXPECT_FALSE(SearchState::restart) << "the first search clears the flag";

    // Going on from another row keeps the remembered position: row 5 is
    // searched after position 3 only, so its hit at 1 is passed over.
    Database::current_row = 5;
    ASSERT_TRUE(find_next_match());
    EXPECT_EQ(SearchState::row, 5);
    EXPECT_EQ(SearchState::position, 5);

    // The grid follows the hit; the next one is in row 7. After it: not
    // found, position 0, and the next search starts over at the beginning
    // of the current row.
    Database::current_row = 5;
    ASSERT_TRUE(find_next_match());
    EXPECT_EQ(SearchState::row, 7);
    EXPECT_EQ(SearchState::position, 1);
    Database::current_row = 7;
    EXPECT_FALSE(find_next_match());
    EXPECT_EQ(SearchState::position, 0);
    ASSERT_TRUE(find_next_match());
    EXPECT_EQ(SearchState::row, 7);
    EXPECT_EQ(SearchState::position, 1);

    // The count command's way: the row stays with the last match, not
    // with the grid's current row; an accepted text restarts at the top.
    search_for("kis", 1);
    SearchState::keep_row = true;
    Database::current_row = 7;
    int count = 0;
    while (find_next_match() && count < 50) ++count;
    EXPECT_EQ(count, 4);
    SearchState::keep_row = false;
}

TEST_F(SearchRules, TheWorkingRangeBoundsTheSearch) {
    lay_out({5});
    for (const char* v : {"KIS", "KIS", "KIS", "KIS"}) add_row({v});
    Database::first_row = 2;
    Database::row_count = 3;
    search_for("kis", 1);
    Database::current_row = 2;
    EXPECT_EQ(all_hits(), (Hits{{2, 1}, {3, 1}}));
    Database::first_row = 1;
    Database::row_count = 4;
}

TEST_F(SearchRules, UnderTheMaskFilterOnlyFittingRowsAreSearched) {
    lay_out({3, 6});
    // Field 1 is the mask's field: rows 2, 4 and 5 fit "A??".
    const char* keys[] = {"BXX", "AXX", "BXX", "AYY", "AZZ", "BZZ"};
    for (const char* k : keys) add_row({k, "KIS"});
    FilteredView::mask_on = true;
    FilteredView::mask_field = 1;
    FilteredView::mask = "A??";

    search_for("kis", 2);
    Hits hits;
    while (find_next_match() && hits.size() < 10) {
        hits.emplace_back(SearchState::row, SearchState::position);
        FilteredView::current = SearchState::row;  // the list follows the hit
    }
    EXPECT_EQ(hits, (Hits{{2, 1}, {4, 1}, {5, 1}})) << "row 6 has the text but does not fit";

    // Going on starts from the list's current row, not the grid's.
    FilteredView::current = 4;
    Database::current_row = 1;
    SearchState::position = 0;
    ASSERT_TRUE(find_next_match());
    EXPECT_EQ(SearchState::row, 4);

    // A current row that does not fit moves on to the next fitting one.
    FilteredView::current = 3;
    SearchState::position = 0;
    ASSERT_TRUE(find_next_match());
    EXPECT_EQ(SearchState::row, 4);

    FilteredView::mask_on = false;
    FilteredView::mask.clear();
}

struct ReplaceCase {
    const char* name;
    std::vector<int> lengths;
    std::vector<std::string> fields;  // of row 1
    int field;
    std::string text, replacement;
    int replacements;  // how many matches are replaced in turn
    std::vector<std::string> want_fields;
    std::string want_line;  // the first line-width characters, when given
};

TEST_F(SearchRules, ReplacingFitsTheFieldAndLeavesTheRestAlone) {
    const ReplaceCase cases[] = {
        {"a shorter replacement is padded", {10}, {"Kovács Pé"}, 1, "KOVÁCS", "Kis", 1,
         {"Kis Pé    "}, ""},
        {"a longer one loses the field's end", {5}, {"AAAAA"}, 1, "A", "XYZ", 1, {"XYZAA"}, ""},
        {"the next search looks inside the replacement", {5}, {"AAAAA"}, 1, "A", "XYZ", 2,
         {"XYZXY"}, ""},
        {"all fields: only the field of the match changes", {4, 6}, {"ABAB", "xxABxx"}, 0, "ab",
         "Q", 3, {"QQ  ", "xxQxx "}, "QQ  │xxQxx  "},
        {"a match over a separator changes its own field only", {4, 2}, {"xxAB", "CD"}, 0, "b│c",
         "Z", 1, {"xxAZ", "CD"}, "xxAZ│CD "},
        {"a match beginning on a separator changes nothing", {4, 2}, {"xxAB", "CD"}, 0, "│c", "Z",
         1, {"xxAB", "CD"}, "xxAB│CD "},
    };
    for (const ReplaceCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        lay_out(c.lengths);
        add_row(c.fields);
        add_row({});  // a second row, which no replacement may touch
        const std::string second = Database::rows[2].text();
        search_for(c.text, c.field);
        SearchState::replace_text = cp(c.replacement);
        for (int i = 0; i < c.replacements; ++i) {
            ASSERT_TRUE(find_next_match()) << "replacement " << i + 1;
            Database::current_row = SearchState::row;
            Database::load_row(SearchState::row);
            replace_match();
        }
        for (size_t f = 0; f < c.want_fields.size(); ++f)
            EXPECT_EQ(field_of(1, static_cast<int>(f + 1)), c.want_fields[f]);
        if (!c.want_line.empty()) {
            EXPECT_EQ(console::cp437_to_utf8(Database::rows[1].text(Database::layout.line_width)),
                      c.want_line);
        }
        EXPECT_EQ(Database::rows[2].text(), second);
    }
}

TEST_F(SearchRules, AfterTheLastReplacementNothingIsLeftToFind) {
    lay_out({5});
    add_row({"AAAAA"});
    search_for("a", 1);
    SearchState::replace_text = "XYZ";
    int replaced = 0;
    while (find_next_match() && replaced < 10) {
        Database::current_row = SearchState::row;
        Database::load_row(SearchState::row);
        replace_match();
        ++replaced;
    }
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(field_of(1, 1), "XYZXY");
}

}  // namespace

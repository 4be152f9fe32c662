// The sort command: whole table or a part, the field and order dialog, the
// change flag, and "Minden mezöben" not being remembered.
#include <string>
#include <vector>

#include "korvalis/listing/sort.h"
#include "listing_fixture.h"

namespace listing_test {
namespace {

// Two fields of 8 and 4 columns: names sort on the first while the second holds each row's
// original position.
class ListingSort : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        lay_out({8, 4});
    }
    void names(const std::vector<std::string>& values) {
        // Field 2 gets the 1-based position at insertion, so after a sort it shows where each row
        // came from.
        for (size_t i = 0; i < values.size(); ++i) add_row({values[i], std::to_string(i + 1)});
    }
    static std::vector<std::string> column(int f) {
        std::vector<std::string> out;
        for (int r = 1; r <= Database::row_count; ++r) out.push_back(value(r, f));
        return out;
    }
    // The trailing x must stay unread; keys_left of 1 shows the sort consumed exactly its own
    // keys.
    static void sort_with(std::initializer_list<headless::ScriptKey> k) {
        keys(k);
        keys({key('x')});
        run([] { list_dispatch(5); });
    }
};

TEST_F(ListingSort, NamesAscendingAndDescending) {
    names({"Zoltán", "anna", "Ábel", "Abel"});
    // Teljes, field 1, Növekvö.
    sort_with({key(enter), key(enter), key(enter)});
    // Capitals order before the lowercase anna, and Abel and Ábel are accepted in either order, so
    // their relative place is not pinned.
    std::vector<std::string> got = column(1);
    EXPECT_TRUE(got == (std::vector<std::string>{"Abel", "Ábel", "Zoltán", "anna"}) ||
                got == (std::vector<std::string>{"Ábel", "Abel", "Zoltán", "anna"}))
        << ::testing::PrintToString(got);
    EXPECT_TRUE(Database::data_changed);
    EXPECT_EQ(headless::keys_left(), 1u);

    // PgDn in the order line: Csökkenö.
    sort_with({key(enter), key(enter), ext(page_down), key(enter)});
    got = column(1);
    EXPECT_TRUE(got == (std::vector<std::string>{"anna", "Zoltán", "Abel", "Ábel"}) ||
                got == (std::vector<std::string>{"anna", "Zoltán", "Ábel", "Abel"}))
        << ::testing::PrintToString(got);
    EXPECT_FALSE(sort_ascending) << "the order is remembered";
}

TEST_F(ListingSort, PartOfTheTableLeavesTheOtherRows) {
    names({"k", "j", "i", "h", "g", "f", "e", "d"});
    // Részlet, rows 3 to 7, field 1, Növekvö.
    sort_with({ext(down), key(enter), key(backspace), key('3'), key(enter), key(backspace), key('7'),
               key(enter), key(enter), key(enter)});
    // Only rows 3 to 7 (i h g f e) become e f g h i; rows 1, 2 and 8 keep k, j and d, and field 2
    // shows the moved rows came from 7 down to 3.
    EXPECT_EQ(column(1), (std::vector<std::string>{"k", "j", "e", "f", "g", "h", "i", "d"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"1", "2", "7", "6", "5", "4", "3", "8"}));
    EXPECT_TRUE(sort_part);
    // The working range is narrowed to 3..7 during the sort and must be restored afterwards.
    EXPECT_EQ(Database::first_row, 1) << "the working range is put back";
    EXPECT_EQ(Database::row_count, 8);
}

TEST_F(ListingSort, WholeLineIsNotRemembered) {
    lay_out({2, 2});
    add_row({"b", "a"});
    add_row({"a", "z"});
    add_row({"a", "b"});
    // Offering field 2 means two PgUp presses go 2, 1, then all fields.
    sort_field = 2;
    // Teljes, PgUp twice (2, 1, Minden mezöben), Növekvö.
    sort_with({key(enter), ext(page_up), ext(page_up), key(enter), key(enter)});
    // The whole line compares field 1 first and field 2 on ties, so (a,z) and (a,b) become (a,b),
    // (a,z), both ahead of (b,a).
    EXPECT_EQ(column(1), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"b", "z", "a"}));
    EXPECT_EQ(sort_field, 1) << "the next sort offers field 1";
}

TEST_F(ListingSort, EscInAnyDialogChangesNothing) {
    // Each script stops with Esc at a later dialog: the whole-or-part choice, the range, the field
    // line, the order line.
    const std::vector<std::vector<headless::ScriptKey>> scripts = {
        {key(esc)},                                  // whole or part
        {ext(down), key(enter), key(esc)},           // the range
        {key(enter), key(esc)},                      // the field line
        {key(enter), key(enter), ext(page_down), key(esc)},  // the order line
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(i);
        // The first script runs on the state SetUp left; later ones need a restart first.
        if (i > 0) restart();
        names({"c", "b", "a"});
        // Set to 0 to show the sort leaves the search's field alone.
        SearchState::field = 0;
        for (const headless::ScriptKey& k : scripts[i]) headless::push(k);
        keys({key('x')});
        run([] { list_dispatch(5); });
        EXPECT_EQ(column(1), (std::vector<std::string>{"c", "b", "a"}));
        EXPECT_FALSE(Database::data_changed);
        EXPECT_EQ(SearchState::field, 0);
        EXPECT_EQ(sort_field, 1);
        EXPECT_EQ(headless::keys_left(), 1u);
    }
}

TEST_F(ListingSort, DialogTexts) {
    names({"b", "a"});
    // With no keys the run stops in the first dialog, so its choice and help are on screen.
    run([] { list_dispatch(5); });
    EXPECT_EQ(row(10, 35, 7), "Teljes ");
    EXPECT_EQ(row(11, 35, 7), "Részlet");
    EXPECT_TRUE(attrs_are(35, 10, 7, 0x1F));
    EXPECT_EQ(trimmed(row(24)), "A tejes adatatbázist rendezze, vagy csak egy részét?");

    restart();
    names({"b", "a"});
    // The script ends right after PgDn, leaving the field and order lines showing descending.
    keys({key(enter), key(enter), ext(page_down)});
    run([] { list_dispatch(5); });
    EXPECT_EQ(row(11, 19, 28), "Hol rendezzek:1. mezöben    ");
    EXPECT_EQ(row(12, 19, 25), "Sorrend      :  Csökkenö ");
    EXPECT_EQ(trimmed(row(24)), "Növekvö vagy csökkenö sorrendben rendezzen?");
}

TEST_F(ListingSort, OneRowStaysAndTwoRowsSwap) {
    // A single row is not moved, yet the sort still sets data_changed.
    names({"b"});
    sort_with({key(enter), key(enter), key(enter)});
    EXPECT_EQ(column(1), std::vector<std::string>{"b"});
    EXPECT_TRUE(Database::data_changed) << "a sort marks the data changed";
    restart();
    names({"b", "a"});
    sort_with({key(enter), key(enter), key(enter)});
    EXPECT_EQ(column(1), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace listing_test

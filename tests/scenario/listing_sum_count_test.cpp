// The sum of a field with its stop at the first field that is not a
// number, and the count of a text through the search's dialog.
#include <string>
#include <vector>

#include "korvalis/listing/sum_count.h"
#include "listing_fixture.h"

namespace listing_test {
namespace {

class ListingSum : public ListingTest {
protected:
    // Field 2 (6 columns) holds the given texts, exactly as stored.
    void rows_with(const std::vector<std::string>& values) {
        // Field 1 holds a filler r; field 2 is six columns, and the stored text keeps its blanks.
        lay_out({4, 6});
        for (const std::string& v : values) add_row({"r", v});
    }
    static void sum_field_two() {
        // PgDn moves the field line from field 1 to field 2 and Enter starts the sum.
        keys({ext(page_down), key(enter)});
        run([] { list_dispatch(3); });
    }
    static const std::string sum_row(int screen_row) { return row(screen_row, 25, 31); }
};

// stop_row is the 1-based row whose field is not a number; the sum covers only the rows above it.
struct SumCase {
    const char* name;
    std::vector<std::string> values;
    std::string shown;  // columns 35-44 of row 11
    int stop_row;       // 0: no second window
};

TEST_F(ListingSum, SumAndItsStop) {
    // Worked sums: 12.5 + 0.25 = 12.75; -3 + 1000 = 997, so an exponent is read; "12.5  " with
    // trailing blanks stops at row 1, leaving 0.00; a blank row 2 leaves 2.00; abc in row 3 leaves
    // 2 + 3 = 5.00; 123456 + 1 fills all ten result columns.
    const SumCase cases[] = {
        {"12.5 and 0.25", {"  12.5", "  0.25"}, "     12.75", 0},
        {"right-aligned -3 and 1E3", {"    -3", "   1E3"}, "    997.00", 0},
        {"12.5 followed by blanks is not a number", {"12.5  ", "     1"}, "      0.00", 1},
        {"a blank field stops the sum", {"     2", "      ", "     5"}, "      2.00", 2},
        {"a word stops the sum", {"     2", "     3", "   abc", "     5"}, "      5.00", 3},
        {"as long as the field", {"123456", "     1"}, " 123457.00", 0},
    };
    for (const SumCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        rows_with(c.values);
        sum_field_two();
        EXPECT_EQ(row(10, 25, 31), "2. mezöben levö számok összege:");
        EXPECT_EQ(row(11, 35, 10), c.shown);
        // The stop notice, when there is one, sits on row 15 from column 11.
        const std::string second = row(15, 11, 60);
        if (c.stop_row == 0) {
            EXPECT_EQ(second.find("adat nem csak"), std::string::npos);
        } else {
            EXPECT_EQ(second, "   " + std::to_string(c.stop_row) +
                                  ". adat nem csak szám volt, ezért csak addig összegeztem!");
            // The notice's first cell, column 11 of row 15.
            EXPECT_EQ(console::cell_attr(11, 15), 0x4E) << "yellow on red";
        }
        // Each sum remembers its field for the next sum.
        EXPECT_EQ(sum_field, 2);
    }
}

TEST_F(ListingSum, EscLeavesTheRememberedFieldAndShowsNothing) {
    rows_with({"     1"});
    SearchState::field = 0;
    // Esc in the field line ends the command; the x must stay unread.
    keys({ext(page_down), key(esc), key('x')});
    run([] { list_dispatch(3); });
    // 1 is the starting value, untouched by the PgDn made before Esc.
    EXPECT_EQ(sum_field, 1);
    EXPECT_EQ(SearchState::field, 0);
    EXPECT_EQ(headless::keys_left(), 1u);
    EXPECT_EQ(trimmed(row(10)), "");
}

TEST_F(ListingSum, SumFieldChoiceWrapsWithoutAllFields) {
    rows_with({"     1"});
    // PgUp from field 1 goes to the last field, never to "all fields".
    keys({ext(page_up)});
    run([] { list_dispatch(3); });
    EXPECT_EQ(row(11, 19, 28), "Hol keressek: 2. mezöben    ");
}

// Two rows, AAA/AA and bab/xa, chosen so that case folding and overlapping matches change the
// counts.
class ListingCount : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        lay_out({3, 2});
        add_row({"AAA", "AA"});
        add_row({"bab", "xa"});
    }
    // The field line: PgUp or PgDn presses from field 1, then the text.
    static void count(int page_downs, const std::string& text) {
        keys({});
        // Positive counts press PgDn, negative ones PgUp; -1 from field 1 reaches all fields.
        for (int i = 0; i < page_downs; ++i) keys({ext(page_down)});
        for (int i = 0; i > page_downs; --i) keys({ext(page_up)});
        keys({key(enter)});
        type(text);
        keys({key(enter)});
    }
    static std::string shown() { return row(15, 23, 35); }
};

TEST_F(ListingCount, OccurrencesInAllFieldsAndInOneField) {
    // Folded A counts AAA 3, AA 2, bab 1, xa 1: 7 in all fields, 3 + 1 = 4 in field 1, 2 + 1 = 3
    // in field 2; AA counts 2 in field 1 because AAA holds it at two overlapping places.
    struct Case {
        const char* name;
        int page_downs;
        std::string text;
        std::string shown;
    } cases[] = {
        {"A in all fields, folded", -1, "A", "     7 darab ilyen adatot találtam."},
        {"A in field 1", 0, "A", "     4 darab ilyen adatot találtam."},
        {"A in field 2", 1, "A", "     3 darab ilyen adatot találtam."},
        {"AA overlapping in field 1", 0, "AA", "     2 darab ilyen adatot találtam."},
        {"nothing found", 0, "Q", "     0 darab ilyen adatot találtam."},
    };
    for (const Case& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        count(c.page_downs, c.text);
        run([] { list_dispatch(4); });
        EXPECT_EQ(shown(), c.shown);
        // The typed text is remembered as the count's own text.
        EXPECT_EQ(count_text, c.text);
    }
}

TEST_F(ListingCount, OneRowAAAandAA) {
    // With only AAA/AA, folded A counts 3 + 2 = 5 in all fields and 2 in field 2.
    Database::clear_rows();
    add_row({"AAA", "AA"});
    count(-1, "A");
    run([] { list_dispatch(4); });
    EXPECT_EQ(shown(), "     5 darab ilyen adatot találtam.");
    restart();
    Database::clear_rows();
    add_row({"AAA", "AA"});
    count(1, "A");
    run([] { list_dispatch(4); });
    EXPECT_EQ(shown(), "     2 darab ilyen adatot találtam.");
}

TEST_F(ListingCount, TheSearchKeepsItsOwnTextAndField) {
    // The search's text and field are set apart from the count's, to show the count changes
    // neither.
    SearchState::text = "KOV";
    SearchState::field = 2;
    count_field = 1;
    count(-1, "a");
    // The space dismisses the result; the x must stay unread.
    keys({key(' '), key('x')});
    run([] { list_dispatch(4); });
    EXPECT_EQ(headless::keys_left(), 1u) << "the count ended after its key";
    EXPECT_EQ(SearchState::text, "KOV");
    EXPECT_EQ(SearchState::field, 2);
    EXPECT_FALSE(SearchState::keep_row);
    EXPECT_EQ(count_text, "A") << "kept folded";
    // count_field 0 stands for all fields, reached by the single PgUp.
    EXPECT_EQ(count_field, 0);

    // The next count offers its own text and field; Esc changes neither.
    keys({key(esc), key('x')});
    run([] { list_dispatch(4); });
    EXPECT_EQ(count_text, "A");
    EXPECT_EQ(count_field, 0);
    EXPECT_EQ(SearchState::text, "KOV");
}

TEST_F(ListingCount, DialogOffersTheCountsOwnText) {
    // count_field 0 makes the field line show "Minden mezöben", and BAB is offered padded to the
    // 30-column text box.
    count_text = "BAB";
    count_field = 0;
    run([] { list_dispatch(4); });
    EXPECT_EQ(row(11, 33, 14), "Minden mezöben");
    EXPECT_EQ(row(13, 34, 30), "BAB" + std::string(27, ' '));
    EXPECT_EQ(row(10, 36, 9).find("Keres"), std::string::npos) << "no title";
}

}  // namespace
}  // namespace listing_test

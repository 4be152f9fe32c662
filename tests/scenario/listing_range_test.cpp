// The row-range dialog's limits in both its forms, and the row-range list
// in the grid's range-browse mode.
#include <string>
#include <vector>

#include "korvalis/editing/grid.h"
#include "korvalis/listing/filtered_view.h"
#include "listing_fixture.h"

namespace listing_test {
namespace {

// Every case starts from one field eight columns wide holding ten rows, so 10 is the count the
// range limits are checked against, and "row 10" still fits its field.
class ListingRange : public ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        lay_out({8});
        for (int r = 1; r <= 10; ++r) add_row({"row " + std::to_string(r)});
    }
    // Clears the offered number and types another, then the key.
    static void line(const std::string& typed, headless::ScriptKey end_key) {
        // Two backspaces erase an offered number of up to two digits; a longer offered number
        // would leave digits in front of the typed text.
        keys({key(backspace), key(backspace)});
        type(typed);
        headless::push(end_key);
    }
};

// One table row: the lines scripted into the dialog, the messages expected in order, the range
// stored afterwards and the key that ended the dialog.
struct RangeCase {
    const char* name;
    std::vector<std::pair<std::string, uint8_t>> lines;  // typed, then the plain key or scan
    std::vector<std::string_view> messages;
    int32_t first, last;
    uint8_t ending_key;  // last_key.code when the dialog ended; 0: still open
};

TEST_F(ListingRange, DialogLimits) {
    // The high bit marks a key to be sent as extended; the loop below tests 0x80 and sends ext of
    // the low seven bits, so plain codes in the table must stay below 0x80.
    const uint8_t up_scan = 0x80 | up;  // marks an extended key in the table
    // A refused first row is still stored, and the last stays 1 because the last-row line is never
    // reached; a refused last row is stored beside the accepted first. Refused cases end with 0
    // because the dialog is still open when the script runs out. Up in the last-row line drops the
    // typed 9 and returns to the first row, where 2 and 6 give 2 to 6.
    const RangeCase cases[] = {
        {"3 to 7", {{"3", enter}, {"7", enter}}, {}, 3, 7, enter},
        {"3 to 3 is refused", {{"3", enter}, {"3", enter}}, {ListingTexts::bad_row}, 3, 3, 0},
        {"a last row below the first", {{"5", enter}, {"4", enter}}, {ListingTexts::bad_row}, 5, 4, 0},
        {"a last row above the count", {{"1", enter}, {"11", enter}}, {ListingTexts::bad_row}, 1, 11, 0},
        {"first row 0", {{"0", enter}}, {ListingTexts::no_such_row}, 0, 1, 0},
        {"an empty first row", {{"", enter}}, {ListingTexts::no_such_row}, 0, 1, 0},
        {"a first row above the count", {{"11", enter}}, {ListingTexts::no_such_row}, 11, 1, 0},
        {"1 to 10, the whole table", {{"1", enter}, {"10", enter}}, {}, 1, 10, enter},
        {"Up drops the number typed", {{"3", enter}, {"9", up_scan}, {"2", enter}, {"6", enter}}, {},
         2, 6, enter},
        {"Esc in the first row", {{"4", esc}}, {}, 1, 1, esc},
        {"Esc in the last row", {{"4", enter}, {"8", esc}}, {}, 4, 1, esc},
    };
    for (const RangeCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        for (const auto& [typed, k] : c.lines)
            line(typed, (k & 0x80) ? ext(static_cast<uint8_t>(k & 0x7F)) : key(k));
        // Each refused case expects one message, which waits for a key; a single dismiss queued
        // after the lines answers it.
        if (!c.messages.empty()) keys({dismiss()});
        // Cleared so that a key left from an earlier case cannot pass for this dialog's ending
        // key.
        last_key.code = 0;
        bool ended = false;
        // ended is set only if ask_range returns; if the script runs out inside the dialog it
        // stays false.
        run([&] {
            ask_range(false);
            ended = true;
        });
        std::vector<std::string> want;
        for (std::string_view m : c.messages) want.push_back(utf8(m));
        EXPECT_EQ(messages, want);
        EXPECT_EQ(FilteredView::range_first, c.first);
        EXPECT_EQ(FilteredView::range_last, c.last);
        EXPECT_EQ(ended, c.ending_key != 0);
        if (ended) {
            EXPECT_EQ(last_key.code, c.ending_key);
        }
    }
}

TEST_F(ListingRange, DialogLayoutAndHelpOfBothForms) {
    // Offered as the last row, so the layout shows 6 beside the first row 1.
    FilteredView::range_last = 6;
    run([] { ask_range(false); });
    EXPECT_EQ(row(11, 32, 17), "A kezdö sor: 1   ");
    EXPECT_EQ(row(12, 32, 17), "A záro sor : 6   ");
    EXPECT_TRUE(attrs_are(45, 12, 4, 0x1E)) << "yellow on blue";
    EXPECT_EQ(trimmed(row(24)), "Mi legyen a sorszám szerint szürt adatbázis elsö rekordja?");

    // The second form: Enter takes the offered first row, so the help line shown is the one for
    // the last row.
    restart();
    keys({key(enter)});
    run([] { ask_range(true); });
    EXPECT_EQ(trimmed(row(24)), utf8(CP437("Az utolsó rendezendö sor megadása.")));
}

TEST_F(ListingRange, RangeListBrowsesOnlyTheRangeAndPutsEverythingBack) {
    // Values the range list changes while it runs and must put back when it ends.
    Database::current_row = 9;
    GridState::bar_row = 12;
    // Sorszámos, rows 3 to 7, then End in the grid.
    keys({ext(down), key(enter)});
    line("3", key(enter));
    line("7", key(enter));
    keys({ext(end)});
    run([] { list_dispatch(2); });
    // row_count holds the range's last row, 7, not its size, 5.
    EXPECT_EQ(Database::first_row, 3) << "narrowed while the grid runs";
    EXPECT_EQ(Database::row_count, 7);
    EXPECT_EQ(Database::current_row, 7);
    // Row 3 sits on screen row 5, so End's row 7 falls on screen row 5 + 4 = 9.
    EXPECT_EQ(GridState::bar_row, 9);
    EXPECT_EQ(trimmed(row(5, 1, 8)), "row 3");
    EXPECT_EQ(trimmed(row(10, 1, 8)), "") << "nothing after the range";
    EXPECT_EQ(trimmed(row(24)), "Sorszám szerint szürt adatbázis listázása.");
    // The run was cut off inside the grid: the whole table again, so that
    // every row is released.
    Database::first_row = 1;
    Database::row_count = 10;

    restart();
    Database::current_row = 9;
    GridState::bar_row = 12;
    keys({ext(down), key(enter)});
    line("3", key(enter));
    line("7", key(enter));
    // The x after Esc must stay unread, which shows the list returned on Esc.
    keys({key(esc), key('x')});
    run([] { list_dispatch(2); });
    EXPECT_EQ(headless::keys_left(), 1u) << "the list ended with Esc";
    EXPECT_EQ(Database::first_row, 1);
    EXPECT_EQ(Database::row_count, 10);
    EXPECT_EQ(Database::current_row, 9);
    EXPECT_EQ(GridState::bar_row, 12);
    EXPECT_TRUE(FilteredView::by_range) << "the kind is remembered";
}

TEST_F(ListingRange, FullListBrowsesTheWholeTable) {
    keys({ext(end)});
    run([] { list_dispatch(1); });
    EXPECT_EQ(Database::current_row, 10);
    // Row 1 sits on screen row 5, so row 10 falls on screen row 14.
    EXPECT_EQ(GridState::bar_row, 14);
    EXPECT_TRUE(attrs_are(1, 14, Database::layout.line_width, 0x3F)) << "the bar over the whole line";
    EXPECT_EQ(trimmed(row(24)), "A teljes - memóriában levö - adatbázis listázása képernyöre.");
    EXPECT_EQ(headless::printer_output(), "") << "the list target is the screen";
}

}  // namespace
}  // namespace listing_test

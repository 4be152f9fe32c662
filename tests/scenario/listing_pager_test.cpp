// The mask-filtered list: the kind choice, the mask dialog with its
// refusals and count, and the pager's keys over the fitting rows.
#include <string>
#include <vector>

#include "korvalis/editing/editing_texts.h"
#include "korvalis/listing/filtered_view.h"
#include "listing_fixture.h"

namespace listing_test {
namespace {

// Fixture for the mask-filtered pager: each test builds its table with one of the helpers, queues
// every key it needs, and only then runs the listing command, which reads the queued keys in
// order.
class ListingPager : public ListingTest {
protected:
    // Rows 1-12; rows 2, 4, 5, 8 and 11 begin with A.
    void five_of_twelve() {
        lay_out({6, 6});
        for (int r = 1; r <= 12; ++r) {
            // Exactly five of the twelve rows begin with A, so the mask A fits rows 2, 4, 5, 8 and
            // 11, and the count on row 23 reads 5.
            const bool fits = r == 2 || r == 4 || r == 5 || r == 8 || r == 11;
            add_row({std::string(fits ? "A" : "B") + std::to_string(r), "x"});
        }
    }
    // Rows 1-30; the odd ones begin with A (15 fitting rows).
    void odd_of_thirty() {
        lay_out({6, 6});
        // Odd rows get A, so fitting rows are A1, A3 … A29; the k-th fitting row is row 2k-1, so
        // the 11th is row 21.
        for (int r = 1; r <= 30; ++r) add_row({std::string(r % 2 ? "A" : "B") + std::to_string(r), "x"});
    }
    // Kind "Maszkos", field 1, mask A: the pager opens.
    static void open_pager_on_a() {
        // The first Enter takes the kind offered (Maszkos), the second takes field 1 in the field
        // line; then A is typed into the mask line and Enter accepts it.
        keys({key(enter), key(enter)});
        type("A");
        keys({key(enter)});
    }
    // Menu item 2 is the filtered listing; the empty-table test below also runs items 1 to 5.
    static void dispatch_filtered() { list_dispatch(2); }
    // True when every cell across the layout's line width on that screen row has attribute 0x3F,
    // bright white on cyan: the bar.
    bool bar_on(int screen_row) const {
        return attrs_are(1, screen_row, Database::layout.line_width, 0x3F);
    }
};

// current is FilteredView::current, a database row number (11 means A11), not a position among
// fitting rows; cursor_row is the screen row of the bar; messages are the warnings expected, in
// order.
struct PagerCase {
    const char* name;
    std::vector<headless::ScriptKey> keys;
    int32_t current;
    int cursor_row;
    std::vector<std::string_view> messages;
};

// The first fitting row opens on screen row 5, so A2 to A11 stand on rows 5 to 9; two Downs from
// A2 land on A5, the third fitting row, on row 7.
TEST_F(ListingPager, KeysOverFiveFittingRows) {
    const PagerCase cases[] = {
        {"opens on the first fitting row", {}, 2, 5, {}},
        {"End puts the bar on row 9", {ext(end)}, 11, 9, {}},
        {"Down at the end", {ext(end), ext(down), dismiss()}, 11, 9, {ListingTexts::last_row}},
        {"PgDn at the end does nothing", {ext(end), ext(page_down)}, 11, 9, {}},
        {"End at the end", {ext(end), ext(end), dismiss()}, 11, 9, {ListingTexts::last_row}},
        {"Up at the first", {ext(up), dismiss()}, 2, 5, {ListingTexts::first_row}},
        {"Home at the first", {ext(home), dismiss()}, 2, 5, {ListingTexts::first_row}},
        {"PgUp at the first does nothing", {ext(page_up)}, 2, 5, {}},
        {"Down steps over the rows that do not fit", {ext(down), ext(down)}, 5, 7, {}},
        {"Up from the end", {ext(end), ext(up)}, 8, 8, {}},
        {"Home from the end", {ext(end), ext(home)}, 2, 5, {}},
        {"PgDn from the first", {ext(page_down)}, 11, 5, {}},
        {"PgUp from the end: one page holds them all", {ext(end), ext(page_up)}, 11, 9, {}},
        {"Ctrl+G to a fitting row", {key(ctrl_g), key(backspace), key('8'), key(enter)}, 8, 5, {}},
        {"Ctrl+G to a row that does not fit",
         {key(ctrl_g), key(backspace), key('3'), key(enter), dismiss()}, 2, 5,
         {ListingTexts::not_in_filtered}},
        {"Esc in the row dialog keeps the pager", {key(ctrl_g), key(esc), ext(down)}, 4, 6, {}},
        {"a plain P is compared as Down", {key('P')}, 4, 6, {}},
    };
    for (const PagerCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        // The table is laid out and filled again for each case, and the case's keys are queued
        // before the command runs.
        five_of_twelve();
        open_pager_on_a();
        for (const headless::ScriptKey& k : c.keys) headless::push(k);
        run(dispatch_filtered);
        EXPECT_EQ(FilteredView::current, c.current);
        EXPECT_EQ(list_cursor_row, c.cursor_row);
        EXPECT_TRUE(bar_on(c.cursor_row)) << "the bar stands on the cursor row";
        std::vector<std::string> want;
        for (std::string_view m : c.messages) want.push_back(utf8(m));
        EXPECT_EQ(messages, want);
        // The current row is shown right-aligned in four columns: right4(11) gives "  11",
        // right4(2) gives "   2".
        EXPECT_EQ(row(23, 14, 4), right4(c.current)) << "the current fitting row";
        EXPECT_EQ(row(23, 73, 4), "   5") << "the count of fitting rows";
        EXPECT_TRUE(FilteredView::mask_on) << "the filter is on while the pager runs";
    }
}

TEST_F(ListingPager, PageShowsOnlyFittingRows) {
    five_of_twelve();
    open_pager_on_a();
    keys({ext(end)});
    run(dispatch_filtered);
    const char* want[] = {"A2", "A4", "A5", "A8", "A11"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(trimmed(row(5 + i, 1, 6)), want[i]);
    // The five fitting rows fill screen rows 5 to 9, so row 10 must hold nothing of the unfitting
    // rows.
    EXPECT_EQ(trimmed(row(10, 1, 13)), "") << "the window below the last fitting row is clear";
    EXPECT_EQ(console::cell_attr(1, 6), 0x0A) << "rows in light green on black";
}

TEST_F(ListingPager, JumpToTheThirdFittingRowMovesTheBarUp) {
    odd_of_thirty();
    open_pager_on_a();
    // Ten Downs from A1 reach A21, the 11th fitting row, with the bar on screen row 15 (5 + 10),
    // as the next test checks.
    for (int i = 0; i < 10; ++i) keys({ext(down)});
    // Backspace clears the value the row dialog offers before 5 is typed.
    keys({key(ctrl_g), key(backspace)});
    type("5");
    keys({key(enter)});
    run(dispatch_filtered);
    EXPECT_EQ(FilteredView::current, 5);
    // Row 5 fits and is the third fitting row; the page is drawn from A1 on row 5, so A5 stands on
    // row 7.
    EXPECT_EQ(list_cursor_row, 7);
    EXPECT_TRUE(bar_on(7));
    EXPECT_EQ(trimmed(row(5, 1, 6)), "A1") << "the page begins with the first fitting row";
    EXPECT_EQ(trimmed(row(7, 1, 6)), "A5");
    // Fifteen fitting rows fill screen rows 5 to 19, so row 22 stays empty after the redraw.
    EXPECT_EQ(trimmed(row(22, 1, 6)), "") << "the window was cleared: 15 fitting rows";
}

TEST_F(ListingPager, BarRowFifteenBeforeTheJump) {
    odd_of_thirty();
    open_pager_on_a();
    for (int i = 0; i < 10; ++i) keys({ext(down)});
    run(dispatch_filtered);
    EXPECT_EQ(FilteredView::current, 21);
    EXPECT_EQ(list_cursor_row, 15);
}

TEST_F(ListingPager, UpOnRowFiveScrollsTheWindowDown) {
    odd_of_thirty();
    open_pager_on_a();
    // PgDn from A1 reaches the last fitting row, A29, on row 5; Up on row 5 then scrolls, so A27
    // comes to row 5 with A29 below it.
    keys({ext(page_down), ext(up)});
    run(dispatch_filtered);
    EXPECT_EQ(FilteredView::current, 27);
    EXPECT_EQ(list_cursor_row, 5);
    EXPECT_EQ(trimmed(row(5, 1, 6)), "A27");
    EXPECT_EQ(trimmed(row(6, 1, 6)), "A29");
    EXPECT_EQ(trimmed(row(7, 1, 6)), "");
}

TEST_F(ListingPager, DownOnRowTwentyTwoScrollsTheWindowUp) {
    lay_out({6});
    for (int r = 1; r <= 25; ++r) add_row({"A" + std::to_string(r)});
    open_pager_on_a();
    // With all 25 rows fitting, 17 Downs take the bar from row 5 to row 22 on A18; the 18th
    // scrolls, leaving A19 on row 22 and A2 on top.
    for (int i = 0; i < 18; ++i) keys({ext(down)});
    run(dispatch_filtered);
    EXPECT_EQ(FilteredView::current, 19);
    EXPECT_EQ(list_cursor_row, 22);
    EXPECT_EQ(trimmed(row(5, 1, 6)), "A2");
    EXPECT_EQ(trimmed(row(22, 1, 6)), "A19");
}

TEST_F(ListingPager, PageUpKeepsTheBarRowAndGoesBackEighteen) {
    lay_out({6});
    for (int r = 1; r <= 60; ++r) add_row({"A" + std::to_string(r)});
    open_pager_on_a();
    // Two Downs put A3 on row 7; each PgDn adds 18 (A21, then A39) keeping row 7; PgUp goes back
    // 18 to A21, so the page starts at A19 on row 5.
    keys({ext(down), ext(down), ext(page_down), ext(page_down), ext(page_up)});
    run(dispatch_filtered);
    EXPECT_EQ(list_cursor_row, 7);
    EXPECT_EQ(FilteredView::current, 21);
    EXPECT_EQ(trimmed(row(5, 1, 6)), "A19");
}

TEST_F(ListingPager, SearchVisitsOnlyFittingRowsAndMovesThePager) {
    five_of_twelve();
    watch({EditingTexts::not_found});
    open_pager_on_a();
    // Ctrl+F in field 1 for "1": B1 and B10 do not fit, A11 does.
    keys({key(ctrl_f), key(enter)});
    type("1");
    keys({key(enter), dismiss()});
    // Ctrl+L: A11 holds a second 1; then nothing more.
    keys({key(ctrl_l), dismiss(), key(ctrl_l), dismiss()});
    run(dispatch_filtered);
    EXPECT_EQ(FilteredView::current, 11);
    EXPECT_EQ(list_cursor_row, 5) << "the bar row does not move down for a hit";
    EXPECT_TRUE(bar_on(5));
    EXPECT_EQ(messages, texts({EditingTexts::not_found}));
    EXPECT_EQ(trimmed(row(24)), "A maszk alapján szürt adatbázis listázása.");
}

// typed_then is typed into the mask line after the keys and followed by Enter; mask_after is
// FilteredView::mask afterwards and pager_opened the expected mask_on.
struct DialogCase {
    const char* name;
    std::vector<headless::ScriptKey> keys;
    std::string typed_then;  // typed after the keys, then Enter
    std::vector<std::string_view> messages;
    std::string mask_after;
    bool pager_opened;
};

// A refused mask shows whole_list and leaves the mask line open, so the A typed next is still
// taken; Z is kept as the mask although no row fits it.
TEST_F(ListingPager, MaskDialogRefusalsAndEndings) {
    const DialogCase cases[] = {
        {"a mask beginning with * is refused",
         {key(enter), key(enter), key('*'), key(enter), dismiss()}, "A",
         {ListingTexts::whole_list}, "A", true},
        {"an empty mask is refused", {key(enter), key(enter), key(enter), dismiss()}, "A",
         {ListingTexts::whole_list}, "A", true},
        {"a mask beginning with ? is taken", {key(enter), key(enter)}, "?2", {}, "?2", true},
        {"no fitting row", {key(enter), key(enter)}, "Z", {ListingTexts::no_such_data}, "Z", false},
    };
    for (const DialogCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        five_of_twelve();
        for (const headless::ScriptKey& k : c.keys) headless::push(k);
        type(c.typed_then);
        keys({key(enter)});
        // With no fitting row the pager never opens, so the no_such_data warning needs one more
        // queued key to be dismissed.
        if (!c.pager_opened) keys({dismiss()});
        run(dispatch_filtered);
        std::vector<std::string> want;
        for (std::string_view m : c.messages) want.push_back(utf8(m));
        EXPECT_EQ(messages, want);
        EXPECT_EQ(FilteredView::mask, c.mask_after);
        EXPECT_EQ(FilteredView::mask_on, c.pager_opened);
    }
}

// Each script stops at a different dialog: the kind choice, the field line and the mask line.
TEST_F(ListingPager, EscAnywhereListsNothingAndKeepsTheSearchField) {
    const std::vector<std::vector<headless::ScriptKey>> scripts = {
        {key(esc)},                                   // the kind choice
        {key(enter), key(esc)},                       // the field line
        {key(enter), ext(page_down), key(enter), key('Q'), key(esc)},  // the mask line
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) restart();
        five_of_twelve();
        // The search field and the mask are set beforehand so that an Esc at any stage can be seen
        // to leave both unchanged.
        SearchState::field = 0;
        FilteredView::mask = "B";
        for (const headless::ScriptKey& k : scripts[i]) headless::push(k);
        // The x is never read when the command ends at the Esc, which keys_left() confirms below.
        keys({key('x')});  // would be read only by a pager
        run(dispatch_filtered);
        EXPECT_EQ(SearchState::field, 0);
        EXPECT_EQ(FilteredView::mask, "B");
        EXPECT_EQ(FilteredView::mask_field, 1);
        EXPECT_FALSE(FilteredView::mask_on);
        EXPECT_EQ(headless::keys_left(), 1u) << "the command ended at the Esc";
    }
}

TEST_F(ListingPager, UpInTheMaskLineGoesBackToTheFieldAndKeepsTheMask) {
    five_of_twelve();
    FilteredView::mask = "x";
    SearchState::field = 0;
    // Backspace clears the offered x, A is typed, then Up returns to the field line, PgDn chooses
    // field 2, and the two Enters accept the field and the mask line as it stands again, x.
    keys({key(enter), key(enter), key(backspace), key('A'), ext(up), ext(page_down), key(enter),
          key(enter)});
    run(dispatch_filtered);
    EXPECT_EQ(FilteredView::mask, "x") << "the typed A was left with Up";
    EXPECT_EQ(FilteredView::mask_field, 2);
    EXPECT_EQ(SearchState::field, 0) << "the search's own field is put back";
    EXPECT_TRUE(FilteredView::mask_on);
    EXPECT_EQ(row(23, 73, 4), "  12") << "every row holds x in field 2";
}

TEST_F(ListingPager, KindChoiceSwitchesAndIsRemembered) {
    five_of_twelve();
    // Down picks Sorszámos and Esc ends the command, yet the choice is kept in
    // FilteredView::by_range.
    keys({ext(down), key(esc)});
    run(dispatch_filtered);
    EXPECT_TRUE(FilteredView::by_range);
    run(dispatch_filtered);  // no key: the choice as it is offered
    EXPECT_EQ(row(8, 36, 9), "Maszkos  ");
    EXPECT_EQ(row(9, 36, 9), "Sorszámos");
    EXPECT_TRUE(attrs_are(36, 9, 9, 0x1F)) << "the kind chosen last, white on blue";
    EXPECT_TRUE(attrs_are(36, 8, 9, 0x37)) << "the other light grey on cyan";
}

TEST_F(ListingPager, EmptyTableRefusesEveryEntry) {
    lay_out({6});
    // Never a row, and a loaded empty data file (current row 1).
    for (int32_t current : {0, 1}) {
        for (int item = 1; item <= 5; ++item) {
            SCOPED_TRACE(std::to_string(current) + " " + std::to_string(item));
            Database::current_row = current;
            messages.clear();
            keys({dismiss(), key('x')});
            run([item] { list_dispatch(item); });
            EXPECT_EQ(messages, texts({ListingTexts::empty_database}));
            // Only the queued dismiss was read, so the x is still waiting: no item opened a dialog
            // before the empty_database warning.
            EXPECT_EQ(headless::keys_left(), 1u) << "no dialog read a key";
            wait_key();
        }
    }
}

}  // namespace
}  // namespace listing_test

// Moving through the grid: rows, pages, first and last row with their
// refusals, the one-line scrolls, and the row-number dialog.
#include "grid_fixture.h"
#include "korvalis/editing/grid_texts.h"

namespace grid_test {
namespace {

// Each test here watches the five grid refusal texts. The messages vector is later compared
// against exactly these.
class GridMoves : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        watch({GridTexts::first_row, GridTexts::last_row, GridTexts::first_page,
               GridTexts::last_page, GridTexts::no_such_row});
    }
};

// One row of the movement table. It gives the number of filled rows, where the grid opens (current
// row and screen row of the bar), the extended keys pressed in order, and the state and page
// expected once the grid returns.
struct MoveCase {
    const char* name;
    int rows;
    int current;  // where the grid opens
    int bar_row;
    std::vector<uint8_t> scans;  // extended keys, one per field edit
    int want_current;
    int want_bar_row;
    std::string want_row5;   // first field on screen row 5
    std::string want_row22;  // first field on screen row 22
    std::vector<std::string_view> want_messages;
};

TEST_F(GridMoves, RowsPagesFirstAndLast) {
    // Screen rows 5 to 22 hold 18 rows and a page moves by 18. PgUp from row 50 with the bar on 22
    // gives 32, so row 15 sits on row 5. A second PgUp would give 14, but the window stops at row
    // 1 with the bar still on 22, giving 18. A third PgUp is refused.
    const MoveCase cases[] = {
        {"PgUp on 50 rows from row 50", 50, 50, 22, {page_up}, 32, 22, "row 15", "row 32", {}},
        {"PgUp twice", 50, 50, 22, {page_up, page_up}, 18, 22, "row 1", "row 18", {}},
        {"PgUp a third time", 50, 50, 22, {page_up, page_up, page_up}, 18, 22, "row 1", "row 18",
         {GridTexts::first_page}},
        {"PgDn on 10 rows from row 1", 10, 1, 5, {page_down}, 10, 5, "row 10", "", {}},
        {"PgDn on the last row", 10, 1, 5, {page_down, page_down}, 10, 5, "row 10", "",
         {GridTexts::last_page}},
        {"PgDn on 50 rows", 50, 1, 5, {page_down}, 19, 5, "row 19", "row 36", {}},
        {"End on 10 rows", 10, 1, 5, {end}, 10, 14, "row 1", "", {}},
        {"End on 40 rows", 40, 1, 5, {end}, 40, 22, "row 23", "row 40", {}},
        {"End on the last row", 40, 1, 5, {end, end}, 40, 22, "row 23", "row 40",
         {GridTexts::last_row}},
        {"Home from row 40", 40, 40, 22, {home}, 1, 5, "row 1", "row 18", {}},
        {"Home on the first row", 40, 1, 5, {home}, 1, 5, "row 1", "row 18",
         {GridTexts::first_row}},
        {"Up on the first row", 40, 1, 5, {up}, 1, 5, "row 1", "row 18", {GridTexts::first_row}},
        {"Down on the last row", 3, 3, 7, {down}, 3, 7, "row 1", "", {GridTexts::last_row}},
        {"Down past the window scrolls", 40, 18, 22, {down}, 19, 22, "row 2", "row 19", {}},
        {"Up past the window scrolls", 40, 10, 5, {up}, 9, 5, "row 9", "row 26", {}},
        {"Down inside the window", 40, 1, 5, {down, down}, 3, 7, "row 1", "row 18", {}},
    };
    for (const MoveCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        // Two fields of width 8 are laid out for every case, so the first field takes columns 1 to
        // 8.
        lay_out({8, 8});
        fill_rows(c.rows);
        Database::current_row = c.current;
        GridState::bar_row = static_cast<uint8_t>(c.bar_row);
        for (uint8_t scan : c.scans) keys({ext(scan)});
        // A refusal puts up a message that takes a key. That key is queued after the moves so the
        // script doesn't end while the message waits.
        if (!c.want_messages.empty()) keys({dismiss()});
        run(enter_data);
        EXPECT_EQ(Database::current_row, c.want_current);
        EXPECT_EQ(GridState::bar_row, c.want_bar_row);
        EXPECT_EQ(trimmed(row(5, 1, 8)), c.want_row5);
        EXPECT_EQ(trimmed(row(22, 1, 8)), c.want_row22);
        std::vector<std::string> want;
        for (std::string_view m : c.want_messages) want.push_back(utf8(m));
        EXPECT_EQ(messages, want);
        // The bar colour 0x3F covers the first 8 columns of the current row's screen line.
        EXPECT_TRUE(attrs_are(1, c.want_bar_row, 8, 0x3F)) << "the bar on the current row";
        // Row 23, columns 14 to 17, shows the current row number right-aligned in four cells. For
        // example, 7 gives "   7" and 32 gives "  32".
        EXPECT_EQ(row(23, 14, 4), (c.want_current < 10 ? "   " : "  ") + std::to_string(c.want_current));
    }
}

// One Down on 5 rows moves the bar from screen row 5 to 6. Row 5 keeps its 17 cells of text
// (field, separator, field), all back at 0x0A. On row 6 only the first field's 8 columns take
// 0x3F.
TEST_F(GridMoves, MovingTheBarChangesOnlyAttributes) {
    lay_out({8, 8});
    fill_rows(5);
    keys({ext(down)});
    run(enter_data);
    // The row left behind keeps its text; only its colours went back.
    EXPECT_EQ(row(5, 1, 17), "row 1   │        ");
    EXPECT_TRUE(attrs_are(1, 5, 17, 0x0A));
    EXPECT_TRUE(attrs_are(1, 6, 8, 0x3F));
    EXPECT_TRUE(attrs_are(9, 6, 9, 0x0A));
}

// Ctrl+G opens the dialog and Backspace clears the number it offers before the new one is typed.
// With 10 rows, row 7 can head the window, so rows 7 to 10 fill screen rows 5 to 8.
TEST_F(GridMoves, RowNumberDialogJumpsAndRemembersARefusedNumber) {
    lay_out({8});
    fill_rows(10);
    keys({key(ctrl_g), key(backspace)});
    type("7");
    keys({key(enter)});
    run(enter_data);
    EXPECT_EQ(Database::current_row, 7);
    EXPECT_EQ(GridState::bar_row, 5) << "row 7 can stand on screen row 5";
    EXPECT_EQ(trimmed(row(5, 1, 8)), "row 7");
    EXPECT_EQ(trimmed(row(8, 1, 8)), "row 10");
    EXPECT_EQ(trimmed(row(9, 1, 8)), "") << "the window was cleared";
    EXPECT_EQ(GridState::last_row_number, 7);

    // A refused number stays in the dialog and is offered the next time.
    restart();
    lay_out({8});
    fill_rows(10);
    keys({key(ctrl_g), key(backspace)});
    type("99");
    // After the refusal of 99, the keys close the message, leave the dialog with Esc and open it
    // again. The page is read with the dialog showing 99.
    keys({key(enter), dismiss(), key(esc), key(ctrl_g)});
    run(enter_data);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(GridTexts::no_such_row)});
    EXPECT_EQ(GridState::last_row_number, 99);
    EXPECT_EQ(Database::current_row, 1) << "Esc leaves the row as it was";
    EXPECT_EQ(row(10, 32, 17), " Sorszámra ugrás ");
    EXPECT_EQ(row(11, 27, 28), "Hányadik sorba ugorjak: 99  ");
    // The prompt starts at column 27 and is 24 cells long, so column 51 holds the first digit of
    // 99.
    EXPECT_EQ(console::cell_attr(51, 11), 0x1E) << "yellow on blue";

    // A jump near the first row pulls the bar up so the page starts there.
    restart();
    lay_out({8});
    fill_rows(30);
    Database::current_row = 20;
    GridState::bar_row = 20;
    keys({key(ctrl_g), key(backspace)});
    type("4");
    keys({key(enter)});
    run(enter_data);
    EXPECT_EQ(Database::current_row, 4);
    // Row 4 as the current row with row 1 on screen row 5 puts the bar on 5 + (4 - 1) = 8.
    EXPECT_EQ(GridState::bar_row, 8);
    EXPECT_EQ(trimmed(row(5, 1, 8)), "row 1");
}

// first_row and row_count bound the range to rows 100 to 110. Up on row 100 is refused, and End
// gives no message. Jumps to 99 and to 111 are both refused, and the two Backspaces clear the
// offered 99. Esc then Home return to row 100 on screen row 5, and row 110 lands on screen row 15.
TEST_F(GridMoves, RangeBrowseStaysInsideTheWorkingRange) {
    lay_out({8});
    fill_rows(120);
    Database::first_row = 100;
    Database::row_count = 110;
    Database::current_row = 100;
    GridState::bar_row = 5;
    GridState::bar_width = Database::layout.line_width;
    keys({ext(up), dismiss(), ext(end), key(ctrl_g), key(backspace)});
    type("99");
    keys({key(enter), dismiss(), key(backspace), key(backspace)});
    type("111");
    keys({key(enter), dismiss(), key(esc), ext(home)});
    run([] { run_grid(GridMode::range_browse); });
    EXPECT_EQ(messages, (std::vector<std::string>{utf8(GridTexts::first_row),
                                                  utf8(GridTexts::no_such_row),
                                                  utf8(GridTexts::no_such_row)}));
    EXPECT_EQ(Database::current_row, 100);
    EXPECT_EQ(GridState::bar_row, 5);
    EXPECT_EQ(trimmed(row(5, 1, 8)), "row 100");
    EXPECT_EQ(trimmed(row(15, 1, 8)), "row 110");
    EXPECT_EQ(trimmed(row(16, 1, 8)), "");
    // Database fields are changed directly in this test, so they are set back here. EXPECT
    // failures don't return early, so these lines run even when a check fails.
    Database::first_row = 1;
    Database::row_count = 120;
}

}  // namespace
}  // namespace grid_test

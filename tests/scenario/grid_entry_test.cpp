// Data entry in the grid: the empty table's placeholder row, Enter through
// the fields and onto a new row, the 5000-row refusal, right alignment, the
// screen the grid draws and the status counters.
#include "grid_fixture.h"
#include "korvalis/editing/grid_texts.h"
#include "korvalis/screen/settings.h"

namespace grid_test {
namespace {

// Adds a watch on the six grid warnings to the shared fixture, so each test can compare `messages`
// with exactly the warnings it expects, in order.
class GridEntry : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        watch({GridTexts::first_row, GridTexts::last_row, GridTexts::first_page,
               GridTexts::last_page, GridTexts::memory_full, GridTexts::no_layout});
    }
    // Reads the current-row number (row 23, columns 14-17) and the row count (row 23, columns
    // 73-76), joined by a bar. For example, "   1|   0" means the bar is on row 1 of a table that
    // holds no rows.
    static std::string counters() { return row(23, 14, 4) + "|" + row(23, 73, 4); }
};

TEST_F(GridEntry, EmptyTableShowsAnUncountedBlankRow) {
    lay_out({10, 5}, {"Nev", "Kor"});
    run(enter_data);  // waits in the first field
    // The placeholder row counts as row 1 for the current-row counter, but it is not added to the
    // table, so the row count stays 0.
    EXPECT_EQ(counters(), "   1|   0");
    // Lengths 10 and 5 plus one column per field give a line width of 17. The 18th column checked
    // here lies past the line.
    EXPECT_EQ(row(5, 1, 18), "          │       ") << "line width 17";
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_TRUE(attrs_are(1, 5, 10, 0x3F)) << "the bar on field 1";

    // Esc at once: the placeholder goes, the table stays empty.
    restart();
    lay_out({10, 5});
    keys({key(esc)});
    run(enter_data);
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(Database::current_row, 0);
    // Leaving at once frees the placeholder's storage block and restores what the grid saved, so
    // no block and no save remains.
    EXPECT_EQ(Database::blocks_in_use(), 0) << "the placeholder was released";
    EXPECT_FALSE(Database::data_changed);
    EXPECT_EQ(SaveStack::depth, 0);

    // Down instead: the blank row becomes row 1, and it is the last one.
    restart();
    lay_out({10, 5});
    // Down leaves the placeholder, which then becomes row 1. Because it is also the last row, the
    // last_row warning appears, and dismiss() closes it after a pause.
    keys({ext(down), dismiss()});
    run(enter_data);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(GridTexts::last_row)});
    EXPECT_EQ(Database::row_count, 1);
    EXPECT_EQ(Database::current_row, 1);
    EXPECT_EQ(counters(), "   1|   1");
    EXPECT_TRUE(Database::data_changed) << "passing through a field counts as a change";
    // The stored line is 80 bytes: field 1's 10 blanks, the CP437 separator 0xB3, then 69 blanks,
    // because the field has only one value.
    EXPECT_EQ(Database::rows[1].text(), std::string(10, ' ') + "\xB3" + std::string(69, ' '));
}

// Without lay_out, the layout is still the empty FieldLayout set in SetUp.
TEST_F(GridEntry, WithoutALayoutTheGridDoesNotOpen) {
    keys({dismiss()});
    run(enter_data);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(GridTexts::no_layout)});
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(SaveStack::depth, 0);
}

// The default right-alignment setting is on, so "31" typed in the 4-wide field is stored as "
// 31". Enter on field 3 appends row 2 and moves the bar to field 1 on screen row 6.
TEST_F(GridEntry, EnterWalksTheFieldsAndAppendsARowAfterTheLast) {
    lay_out({8, 4, 6});
    type("Anna");
    keys({key(enter)});
    type("31");
    keys({key(enter)});
    type("Pecs");
    keys({key(enter)});  // the last field: a new row
    type("Bela");
    run(enter_data);
    EXPECT_EQ(Database::row_count, 2);
    EXPECT_EQ(Database::current_row, 2);
    EXPECT_EQ(Database::current_field, 1);
    EXPECT_EQ(GridState::bar_column, 1);
    EXPECT_EQ(GridState::bar_row, 6);
    EXPECT_EQ(field(1, 1), "Anna");
    EXPECT_EQ(field(1, 2), "  31") << "a number is right-aligned";
    EXPECT_EQ(field(1, 3), "Pecs");
    EXPECT_EQ(field(2, 1), "") << "the new row is blank until its edit ends";
    EXPECT_EQ(row(5, 1, 20), "Anna    │  31│Pecs  ");
    EXPECT_EQ(row(6, 1, 8), "Bela    ") << "being typed";
    EXPECT_TRUE(attrs_are(1, 5, 20, 0x0A)) << "the bar left row 1";
    EXPECT_EQ(counters(), "   2|   2");
}

TEST_F(GridEntry, EnterOnTheLastRowOfAFullTableIsRefused) {
    lay_out({5, 5});
    fill_rows(max_rows);
    Database::current_row = max_rows;
    GridState::bar_row = grid_window_bottom;
    // The first Enter moves to field 2. The second Enter would append row 5001, so it is refused
    // with the memory_full warning.
    keys({key(enter), key(enter), dismiss()});
    run(enter_data);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(GridTexts::memory_full)});
    EXPECT_EQ(Database::row_count, max_rows);
    EXPECT_EQ(Database::current_row, max_rows);
    EXPECT_EQ(Database::current_field, 2) << "the bar stays on the last field";
    // Field 2 starts at column 7: five columns for field 1, plus its separator, plus one.
    EXPECT_EQ(GridState::bar_column, 7);
    EXPECT_EQ(GridState::bar_row, grid_window_bottom);
    EXPECT_TRUE(attrs_are(7, 22, 5, 0x3F));
    EXPECT_EQ(counters(), "5000|5000");

    // Storage running out before 5000 rows gives the same refusal.
    restart();
    watch({GridTexts::memory_full});
    lay_out({5});
    fill_rows(3);
    Database::current_row = 3;
    // With the storage limited to the three blocks the rows already use, a fourth row cannot be
    // added, so Enter gets the same refusal as a full table.
    Database::block_limit = 3;
    keys({key(enter), dismiss()});
    run(enter_data);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(GridTexts::memory_full)});
    EXPECT_EQ(Database::row_count, 3);
}

struct AlignCase {
    const char* name;
    bool right_align;
    std::string before;  // the field's value in the row
    std::string typed;
    std::string stored;  // field 1 of row 1 afterwards
    std::string shown;   // screen columns 1-6 of row 5
};

// Each case writes a starting value into field 1 of row 1, types into that field and presses
// Enter. In the last case, "  12" with "3" typed after it becomes "123", which is stored
// right-aligned as "   123".
TEST_F(GridEntry, RightAlignmentOfTypedNumbers) {
    const AlignCase cases[] = {
        {"a number, on", true, "", "12", "    12", "    12"},
        {"a number, off", false, "", "12", "12    ", "12    "},
        {"not a number", true, "", "12a", "12a   ", "12a   "},
        {"0 opens empty and is stored blank", true, "0", "", "      ", "      "},
        {"a number edited again", true, "  12", "3", "   123", "   123"},
    };
    for (const AlignCase& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        Settings::right_align = c.right_align;
        lay_out({6, 4});
        fill_rows(1);
        std::string value = c.before;
        value.resize(6, ' ');
        // Field 1 starts at byte 1 in this layout, so the padded value fills bytes 1-6.
        for (int i = 0; i < 6; ++i) Database::rows[1].at(1 + i) = static_cast<uint8_t>(value[i]);
        type(c.typed);
        keys({key(enter)});
        run(enter_data);
        EXPECT_EQ(Database::rows[1].field_text(1), c.stored);
        EXPECT_EQ(row(5, 1, 6), c.shown);
        EXPECT_TRUE(Database::data_changed);
    }
    // Restores the setting the other tests expect, the "BE" state that the pull-down shows at
    // start.
    Settings::right_align = true;
}

TEST_F(GridEntry, EscDropsTheFieldBeingEdited) {
    lay_out({6, 4});
    fill_rows(1);
    // Backspace deletes the "1" of "row 1", so after "x" the field reads "row x". Enter keeps that
    // value, while "zz" is later thrown away by Esc.
    keys({key(backspace)});
    type("x");
    keys({key(enter)});
    type("zz");
    keys({key(esc)});
    run(enter_data);
    EXPECT_EQ(field(1, 1), "row x");
    EXPECT_EQ(field(1, 2), "") << "the edit ended by Esc is not kept";
    EXPECT_EQ(SaveStack::depth, 0);
}

TEST_F(GridEntry, ScreenOfTheGridAndTheTitleAfterIt) {
    Database::header = "Konyvtar";
    lay_out({10, 5, 20}, {"Nev", "Kor", "Cim"});
    fill_rows(3);
    run(enter_data);
    EXPECT_EQ(row(1, 37, 8), "Konyvtar") << "centred: (80 - 8) div 2 + 1";
    EXPECT_EQ(console::cell_attr(37, 1), 0x1E);
    EXPECT_EQ(trimmed(row(3)), "Nev       │Kor  │Cim");
    // The rule spans the 38-column line width, 10+5+20 plus one per field. Column 39 lies outside
    // the line and stays blank.
    EXPECT_EQ(row(4, 1, 39), "──────────┼─────┼───────────────────── ");
    EXPECT_EQ(console::cell_attr(1, 3), 0x6F) << "white on brown";
    EXPECT_EQ(console::cell_attr(11, 3), 0x6A) << "the separator light green on brown";
    EXPECT_EQ(console::cell_attr(11, 4), 0x0A);
    EXPECT_EQ(row(5, 1, 38), "row 1     │     │" + std::string(21, ' '));
    EXPECT_EQ(row(7, 1, 5), "row 3");
    EXPECT_EQ(trimmed(row(8, 1, 38)), "") << "below the last row the window is blank";
    // Only field 1 (columns 1-10) carries the bar. The rest of the line keeps the normal 0x0A
    // attribute.
    EXPECT_TRUE(attrs_are(11, 5, 28, 0x0A));
    EXPECT_EQ(counters(), "   1|   3");
    EXPECT_EQ(trimmed(row(24)),
              "Ctrl+ B-beszúr G-ugrás F-keres L-következö A-csere K-kijelöl C-másol N-megnéz");

    restart();
    Database::header = "Konyvtar";
    lay_out({10});
    fill_rows(1);
    keys({key(esc)});
    run(enter_data);
    // After the grid closes, row 1 again shows the program title, starting at column 23, in place
    // of the database header.
    EXPECT_EQ(trimmed(row(1)), std::string(22, ' ') + "KORVALIS - Adatnyilvántartó rendszer");
}

TEST_F(GridEntry, TheKeyTableLooksAtTheCodeAloneAndIgnoresUnknownCodes) {
    lay_out({6});
    fill_rows(3);
    // Ctrl+D, E, R and Z end the edit but mean nothing to the grid.
    keys({key(4), key(5), key(18), key(26), ext(down)});
    run(enter_data);
    // The four control codes do nothing to the grid, so only the final Down moves the bar, to
    // table row 2 on screen row 6.
    EXPECT_EQ(Database::current_row, 2);
    EXPECT_EQ(Database::row_count, 3);
    EXPECT_EQ(GridState::bar_row, 6);

    // Right and Left move the bar over the fields; past the last (first)
    // field they do nothing.
    restart();
    lay_out({6, 4, 5});
    fill_rows(1);
    keys({ext(right), ext(right), ext(right)});
    run(enter_data);
    EXPECT_EQ(Database::current_field, 3);
    // Field 3 starts at column 13: 6+1 for field 1 and 4+1 for field 2, plus one. A third Right
    // past the last field leaves the bar there.
    EXPECT_EQ(GridState::bar_column, 13);
    EXPECT_TRUE(attrs_are(13, 5, 5, 0x3F));
    EXPECT_TRUE(attrs_are(1, 5, 12, 0x0A));
    restart();
    lay_out({6, 4, 5});
    fill_rows(1);
    keys({ext(right), ext(left), ext(left)});
    run(enter_data);
    EXPECT_EQ(Database::current_field, 1);
    EXPECT_EQ(GridState::bar_column, 1);
    EXPECT_EQ(GridState::bar_width, 6);

    // In browse mode the plain letters P (80) and I (73) move like Down and
    // PgUp; a browse bar covers the line.
    restart();
    watch({GridTexts::first_page});
    lay_out({6, 6});
    fill_rows(3);
    // A browse bar spans the whole line instead of a single field.
    GridState::bar_width = Database::layout.line_width;
    keys({key('P'), key('P'), key('I'), dismiss()});
    run([] { run_grid(GridMode::browse); });
    EXPECT_EQ(Database::current_row, 3);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(GridTexts::first_page)});
    EXPECT_TRUE(attrs_are(1, 7, 13, 0x3F));
}

}  // namespace
}  // namespace grid_test

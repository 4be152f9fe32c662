// Record deletion: single rows from the grid's delete mode with and without
// the question, the last and the only row, the question's place, the whole
// table from the Törlés menu, and the question switch.
#include "editing_fixture.h"
#include "korvalis/editing/record_delete.h"
#include "korvalis/shell/dispatch.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/screen/settings.h"

namespace grid_test {
namespace {

// Fixture for the delete scenarios: adds a watcher that finds the screen row of the delete
// question, and helpers for the single-row command and the two counters on row 23.
class RecordDelete : public EditingTest {
protected:
    // Last screen row on which the delete question text was seen. It stays 0 if the question never
    // appears.
    int question_row = 0;
    // Installs an also_on_present hook that scans rows 3 to 23 on every present. A later match
    // overwrites an earlier one, so the lowest row holding the text wins. The text is captured by
    // value, so the hook does not depend on this call's local.
    void watch_question() {
        const std::string q = utf8(EditingTexts::delete_question);
        also_on_present = [this, q] {
            for (int r = 3; r <= 23; ++r)
                if (row(r).find(q) != std::string::npos) question_row = r;
        };
    }
    // delete_dispatch with 1 is the single-row delete these tests drive; the empty-table check
    // further down calls it with 2.
    static void single() { delete_dispatch(1); }
    // Joins two 4-column fields of row 23, at columns 14 and 73, with '|'. The tests expect the
    // current row and the row count right-aligned there, e.g. "   4|   9".
    static std::string counters() { return row(23, 14, 4) + "|" + row(23, 73, 4); }
};

TEST_F(RecordDelete, EnterDeletesTheCurrentRow) {
    struct Case {
        const char* name;
        bool confirm;
        int current, bar_row;
        std::vector<headless::ScriptKey> answer;
        int want_count, want_current, want_bar_row;
        std::string want_under_bar;  // field 1 on the bar's row
        int want_blank_from;         // first screen row left black (0: none)
    };
    // Traces: deleting row 4 of 10 with the bar on 8 leaves row 5 under the bar, and rows 4..9
    // fill screen rows 8..13, so 14 is the first blank row. Keeping all 10 rows fills 8..14, so 15
    // is blank. Deleting the last row with the bar on 14 moves current to 9 and the bar up to 13.
    // With the bar on 5, row 9 takes screen row 5 and everything from 6 is blank.
    const Case cases[] = {
        {"row 4 of 10, I", true, 4, 8, {key('i')}, 9, 4, 8, "row 5", 14},
        {"N keeps it", true, 4, 8, {key('n')}, 10, 4, 8, "row 4", 15},
        {"Esc keeps it", true, 4, 8, {key(esc)}, 10, 4, 8, "row 4", 15},
        {"no question when it is off", false, 4, 8, {}, 9, 4, 8, "row 5", 14},
        {"the last row, bar on 14", true, 10, 14, {key('I')}, 9, 9, 13, "row 9", 14},
        {"the last row, bar on 5", true, 10, 5, {key('I')}, 9, 9, 5, "row 9", 6},
    };
    for (const Case& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        lay_out({8, 8});
        fill_rows(10);
        Settings::confirm_delete = c.confirm;
        Database::current_row = c.current;
        GridState::bar_row = static_cast<uint8_t>(c.bar_row);
        // Taken after fill_rows, so the later check counts only the blocks freed by the delete.
        const int blocks_before = Database::blocks_in_use();
        keys({key(enter)});
        // The answer keys queue behind Enter; with the question switched off the list is empty and
        // nothing is pushed.
        for (const headless::ScriptKey& k : c.answer) headless::push(k);
        run(single);  // ends waiting in the grid
        EXPECT_EQ(Database::row_count, c.want_count);
        EXPECT_EQ(Database::current_row, c.want_current);
        EXPECT_EQ(GridState::bar_row, c.want_bar_row);
        EXPECT_EQ(trimmed(row(c.want_bar_row, 1, 8)), c.want_under_bar);
        // The bar must be redrawn across the 17 columns of its new row, not left where the deleted
        // row was.
        EXPECT_TRUE(attrs_are(1, c.want_bar_row, 17, 0x3F)) << "the bar over the line";
        EXPECT_EQ(trimmed(row(c.want_blank_from, 1, 80)), "");
        for (int col = 1; col <= 17; ++col)
            EXPECT_EQ(console::cell_attr(col, c.want_blank_from) & 0x70, 0) << "black below the last row";
        // The change flag is set exactly when a row went, i.e. when the count fell from 10 to 9.
        EXPECT_EQ(Database::data_changed, c.want_count == 9);
        // Pads a one-digit value with three spaces and a two-digit one with two, so each counter
        // fills 4 columns. For the N case this gives "   4|  10".
        EXPECT_EQ(counters(), (c.want_current < 10 ? "   " : "  ") + std::to_string(c.want_current) +
                                  "|" + (c.want_count < 10 ? "   " : "  ") + std::to_string(c.want_count));
        // Each deleted row gives its block back immediately: 10 - 9 = 1 block fewer, 0 when the
        // row was kept.
        EXPECT_EQ(Database::blocks_in_use(), blocks_before - (10 - c.want_count)) << "released at once";
        // Restores the default so the next case, and later tests, start with the question switched
        // on.
        Settings::confirm_delete = true;
    }
}

TEST_F(RecordDelete, TheQuestionStandsThreeRowsFromTheBar) {
    struct Case {
        int bar_row, want_row;
    };
    // The cases pin both directions. A bar on 8 or 5 puts the question three rows below it; a bar
    // on 9 or 22 puts it three rows above.
    for (const Case& c : fresh({Case{8, 11}, Case{9, 6}, Case{5, 8}, Case{22, 19}})) {
        SCOPED_TRACE(c.bar_row);
        lay_out({8, 8});
        // 30 rows, so current_row can equal the bar row even for 22.
        fill_rows(30);
        Database::current_row = c.bar_row;
        GridState::bar_row = static_cast<uint8_t>(c.bar_row);
        watch_question();
        keys({key(enter)});
        // No answer key is queued, so the script ends while the question is on screen and the
        // watcher has seen it.
        run(single);  // ends at the question
        EXPECT_EQ(question_row, c.want_row);
    }
}

TEST_F(RecordDelete, DeletingTheOnlyRowEmptiesTheTableAndEndsTheGrid) {
    lay_out({8, 8});
    fill_rows(1);
    const int blocks_before = Database::blocks_in_use();
    keys({key(enter), key('I'), dismiss(), dismiss()});
    run([] {
        single();
        single();
    });
    EXPECT_EQ(messages, want({EditingTexts::all_deleted, EditingTexts::empty_database}));
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(Database::current_row, 0);
    EXPECT_EQ(Database::blocks_in_use(), blocks_before - 1);
    EXPECT_EQ(SaveStack::depth, 0) << "the grid ended and gave the screen back";
    EXPECT_EQ(last_key.code, 0);
}

TEST_F(RecordDelete, TheWholeTableGoesAfterItsQuestion) {
    struct Case {
        const char* name;
        uint8_t answer;
        int want_count;
        bool want_changed;
    };
    for (const Case& c : fresh({Case{"I", 'I', 0, false}, Case{"N", 'N', 5, true}, Case{"Esc", esc, 5, true}})) {
        SCOPED_TRACE(c.name);
        lay_out({8, 8});
        fill_rows(5);
        Database::data_changed = true;
        std::string question;
        const std::string q = utf8(EditingTexts::delete_all_question);
        also_on_present = [&question, q] {
            if (row(11).find(q) != std::string::npos) question = q;
        };
        // From the Törlés pull-down: entry 2, the answer; the pull-down
        // writes the counters when the command returns.
        MenuState::menu = 3;
        keys({ext(down), key(enter), headless::after(200, key(c.answer))});
        run(load_pull_down);
        EXPECT_EQ(question, q);
        EXPECT_EQ(Database::row_count, c.want_count);
        EXPECT_EQ(Database::data_changed, c.want_changed);
        // After deleting everything both counters read 0; otherwise current 1 of 5.
        EXPECT_EQ(counters(), c.want_count == 0 ? "   0|   0" : "   1|   5");
        // Deleting every row keeps the two-field layout from lay_out.
        EXPECT_EQ(Database::layout.field_count, 2) << "the layout stays";
    }
    // An empty table answers at once.
    restart();
    // No fill_rows here, so the table is empty before the command runs.
    lay_out({8, 8});
    keys({dismiss()});
    run([] { delete_dispatch(2); });
    EXPECT_EQ(messages, want({EditingTexts::empty_database}));
}

TEST_F(RecordDelete, TheQuestionSwitchRewritesItsStateInPlace) {
    MenuState::menu = 3;
    // Menu 3, two steps down and Enter choose the question switch; one choice turns it off.
    keys({ext(down), ext(down), key(enter)});
    run(load_pull_down);
    EXPECT_FALSE(Settings::confirm_delete);
    // The entry's own text is followed by the state word in the same 13 cells starting one column
    // right of the menu's left edge.
    EXPECT_EQ(row(6, MenuState::left + 1, 13), utf8(MenuTexts::entries[3][3]) + "KI");
    EXPECT_TRUE(attrs_are(MenuState::left, 6, MenuState::width, 0x4E)) << "still selected";

    // Chosen again from the open pull-down: back to BE, on the same cells.
    toggle_confirm_delete();
    EXPECT_TRUE(Settings::confirm_delete);
    EXPECT_EQ(row(6, MenuState::left + 1, 13), utf8(MenuTexts::entries[3][3]) + "BE");
    EXPECT_TRUE(attrs_are(MenuState::left, 6, MenuState::width, 0x4E));
}

}  // namespace
}  // namespace grid_test

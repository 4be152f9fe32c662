// Clicks and wheel steps in the grid, the browsing list, the line editor,
// the small choice windows and the dialogs of several lines: each gives the
// same screen, the same sounds and the same data as the keys it stands for.
#include <string>
#include <utility>
#include <vector>

#include "korvalis/database/field_definition.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/marking.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/search.h"
#include "korvalis/listing/sort.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/shell/shell.h"
#include "listing_fixture.h"

namespace listing_test {
namespace {

using headless::click_at;
using headless::ScriptKey;
using Script = std::vector<ScriptKey>;

constexpr int top = grid_window_top;

struct Outcome {
    std::string screen;
    std::vector<std::pair<int, int>> tones;
    int32_t row = 0;
    int field = 0;
    std::vector<std::string> column1;
};

class MouseScreensTest : public ListingTest {
protected:
    // A fresh table of 40 rows in three fields, the script run through
    // `command`, and what it left.
    Outcome after(const Script& script, const std::function<void()>& command) {
        TearDown();
        SetUp();
        lay_out({8, 10, 12});
        fill_rows(40);
        SearchState::ask_each = true;  // a switch the run before may have left
        headless::clear_tones();
        for (const ScriptKey& k : script) headless::push(k);
        run(command);
        Outcome o;
        o.screen = headless::screen_utf8();
        for (const headless::Tone& t : headless::tones()) o.tones.emplace_back(t.freq_hz, t.ms);
        o.row = Database::current_row;
        o.field = Database::current_field;
        for (int r = 1; r <= Database::row_count; ++r) o.column1.push_back(value(r, 1));
        return o;
    }
    void expect_same(const Outcome& clicks, const Outcome& keys) {
        EXPECT_EQ(clicks.screen, keys.screen);
        EXPECT_EQ(clicks.tones, keys.tones);
        EXPECT_EQ(clicks.row, keys.row);
        EXPECT_EQ(clicks.field, keys.field);
        EXPECT_EQ(clicks.column1, keys.column1);
    }
    static int field_column(int f) { return Database::layout.starts[f]; }
};

struct Case {
    const char* name;
    Script clicks;
    Script keys;
    int32_t row;  // where the bar ends (0: not checked)
    int field;    // the field it ends on (0: not checked)
};

// In data entry the columns of the three fields are 1, 10 and 21.
TEST_F(MouseScreensTest, GridClicksAndWheelAreTheArrows) {
    const ScriptKey down = ext(console::scan::down);
    const ScriptKey right = ext(console::scan::right), left = ext(console::scan::left);
    const std::vector<Case> cases = {
        {"a cell three rows down in field 2", {click_at(12, top + 3)}, {down, down, down, right}, 4, 2},
        {"a cell of field 3 on the bar's row", {click_at(25, top)}, {right, right}, 1, 3},
        {"below the window: nothing", {click_at(12, 24)}, {}, 1, 1},
        {"the wheel: three rows, and on past the window's foot",
         {headless::wheel(false, 40, 10), headless::wheel(false, 40, 10), headless::wheel(false, 40, 10),
          headless::wheel(false, 40, 10), headless::wheel(false, 40, 10), headless::wheel(false, 40, 10),
          headless::wheel(false, 40, 10)},
         Script(21, down), 22, 1},
        // At the ends of the table the wheel stops without the refusal
        // (whose message would wait for a key).
        {"the wheel up on row 1: nothing", {headless::wheel(true, 40, 10)}, {}, 1, 1},
        {"the wheel down to the last row and on: it stops there", Script(14, headless::wheel(false, 40, 10)),
         Script(39, down), 40, 1},
        // Row 3's field 1 reads "row 3": a click on its "o" brings the
        // cursor there, where the X goes.
        {"a letter of another row's cell", {click_at(2, top + 2), key('X')},
         {down, down, ext(console::scan::ctrl_left), ext(console::scan::ctrl_left), ext(console::scan::ctrl_left),
          ext(console::scan::ctrl_left), key('X')},
         3, 1},
        {"a letter of another field's cell",
         {click_at(12, top), key('a'), key('b'), key('c'), click_at(1, top), click_at(11, top), key('X')},
         {right, key('a'), key('b'), key('c'), left, ext(console::scan::ctrl_left), ext(console::scan::ctrl_left),
          ext(console::scan::ctrl_left), ext(console::scan::ctrl_left), ext(console::scan::ctrl_left), right,
          ext(console::scan::ctrl_left), ext(console::scan::ctrl_left), key('X')},
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome keys = after(c.keys, enter_data);
        const Outcome clicks = after(c.clicks, enter_data);
        expect_same(clicks, keys);
        EXPECT_EQ(clicks.row, c.row);
        EXPECT_EQ(clicks.field, c.field);
    }
    // A click on a row after the wheel scrolled: the row on the screen.
    const Outcome scrolled = after({headless::wheel(false, 1, 10), headless::wheel(false, 1, 10),
                                    headless::wheel(false, 1, 10), headless::wheel(false, 1, 10),
                                    headless::wheel(false, 1, 10), headless::wheel(false, 1, 10),
                                    headless::wheel(false, 1, 10), click_at(2, top)},
                                   enter_data);
    EXPECT_EQ(scrolled.row, 22 - (grid_page_rows - 1)) << "the window's top row after the scroll";
}

TEST_F(MouseScreensTest, BrowsingListClickMovesTheBar) {
    const ScriptKey down = ext(console::scan::down);
    const auto full_list = [] { list_dispatch(1); };
    const Outcome keys = after({down, down, down, down, down}, full_list);
    const Outcome clicks = after({click_at(70, top + 5)}, full_list);
    expect_same(clicks, keys);
    EXPECT_EQ(clicks.row, 6);
}

TEST_F(MouseScreensTest, LineEditorClickPutsTheCursorOnTheCharacter) {
    // Row 1's field 1 holds "row 1"; the click on its "1" and an X typed
    // there (insert mode) give "row X1".
    const ScriptKey ctrl_right = ext(console::scan::ctrl_right), ctrl_home = ext(console::scan::ctrl_home);
    const Outcome keys =
        after({ctrl_home, ctrl_right, ctrl_right, ctrl_right, ctrl_right, key('X'), key(enter)}, enter_data);
    const Outcome clicks = after({ctrl_home, click_at(field_column(1) + 4, top), key('X'), key(enter)}, enter_data);
    expect_same(clicks, keys);
    EXPECT_EQ(clicks.column1.front(), "row X1");
}

TEST_F(MouseScreensTest, AClickOnAChoicePicksItAsItsKeys) {
    const ScriptKey down = ext(console::scan::down), pg_down = ext(console::scan::page_down);
    const ScriptKey pg_up = ext(console::scan::page_up);
    const auto sort = [] { list_dispatch(5); };
    const auto filter = [] { list_dispatch(2); };
    struct ChoiceCase {
        const char* name;
        Script clicks, keys;
        std::function<void()> command;
    };
    const std::vector<ChoiceCase> cases = {
        // Teljes over Részlet in columns 35.. of rows 10 and 11.
        {"Részlet: the range dialog", {click_at(37, 11)}, {down, key(enter)}, sort},
        {"Teljes, the lit one: the field dialog", {click_at(36, 10)}, {key(enter)}, sort},
        {"beside the window: Esc", {click_at(10, 20)}, {key(esc)}, sort},
        {"on its frame: nothing", {click_at(33, 10)}, {}, sort},
        // Maszkos over Sorszámos in rows 8 and 9.
        {"Sorszámos", {click_at(40, 9)}, {down, key(enter)}, filter},
        // The order word of the field dialog switches as PgDn, the wheel as
        // PgUp and PgDn.
        {"the order word", {key(enter), key(enter), click_at(38, 12)}, {key(enter), key(enter), pg_down}, sort},
        {"the wheel on the order",
         {key(enter), key(enter), headless::wheel(true, 38, 12), headless::wheel(true, 38, 12)},
         {key(enter), key(enter), pg_up, pg_up},
         sort},
        {"the field word", {key(enter), click_at(35, 11)}, {key(enter), pg_down}, sort},
        {"the order switched and taken: a sort", {key(enter), key(enter), click_at(38, 12), key(enter)},
         {key(enter), key(enter), pg_down, key(enter)}, sort},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome keys = after(c.keys, c.command);
        const Outcome clicks = after(c.clicks, c.command);
        expect_same(clicks, keys);
    }
    // The last case sorted the rows descending by field 1.
    const Outcome sorted = after(cases.back().clicks, sort);
    EXPECT_EQ(sorted.column1.front(), "row 9");
}

TEST_F(MouseScreensTest, AClickOnAnotherLineOfADialogIsUpOrDown) {
    const ScriptKey down = ext(console::scan::down), up = ext(console::scan::up);
    const ScriptKey ctrl_f = key(console::ascii::ctrl_f);
    const auto sort = [] { list_dispatch(5); };
    struct LineCase {
        const char* name;
        Script clicks, keys;
        std::function<void()> command;
    };
    const std::vector<LineCase> cases = {
        // The search dialog: the field line on row 11, the text on row 13.
        {"search: from the field to the text", {ctrl_f, click_at(40, 13), key('w')}, {ctrl_f, down, key('w')},
         enter_data},
        {"search: back from the text to the field", {ctrl_f, key(enter), click_at(35, 11), key('w')},
         {ctrl_f, key(enter), up, key('w')}, enter_data},
        {"search: between the lines, nothing", {ctrl_f, click_at(40, 12), key('w')}, {ctrl_f, key('w')},
         enter_data},
        {"search: beside the dialog, Esc", {ctrl_f, click_at(40, 20)}, {ctrl_f, key(esc)}, enter_data},
        // The replace dialog's four lines: field, Igen/Nem, text, new text.
        {"replace: from the field to the new text", {key(console::ascii::ctrl_a), click_at(40, 14), key('w')},
         {key(console::ascii::ctrl_a), down, down, down, key('w')}, enter_data},
        {"replace: Igen/Nem reached and switched",
         {key(console::ascii::ctrl_a), click_at(47, 12), click_at(47, 12)},
         {key(console::ascii::ctrl_a), down, ext(console::scan::page_down)}, enter_data},
        // The field definition: the length at column 20 of row 12, the
        // heading on row 14.
        {"fields: from the length to the heading", {click_at(4, 14), key('w')}, {down, key('w')}, define_fields},
        {"fields: back from the heading to the length", {key(enter), click_at(21, 12), key('5')},
         {key(enter), up, key('5')}, define_fields},
        {"fields: the length's label", {key(enter), click_at(5, 12), key('5')}, {key(enter), up, key('5')},
         define_fields},
        {"fields: the letter of the length", {key(enter), click_at(20, 12), key('5')},
         {key(enter), up, ext(console::scan::ctrl_left), key('5')}, define_fields},
        {"fields: the prompt's row, nothing", {click_at(40, 13), key('w')}, {key('w')}, define_fields},
        // The row-range dialog of a partial sort: rows 11 and 12 at column 45.
        {"range: first to last row", {down, key(enter), click_at(46, 12), key('7')},
         {down, key(enter), down, key('7')}, sort},
        {"range: last back to first", {down, key(enter), key(enter), click_at(46, 11), key('7')},
         {down, key(enter), key(enter), up, key('7')}, sort},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome keys = after(c.keys, c.command);
        const Outcome clicks = after(c.clicks, c.command);
        expect_same(clicks, keys);
    }
}

TEST_F(MouseScreensTest, TheWheelChangesTheBorderColourAsTheArrows) {
    const ScriptKey up = ext(console::scan::up);
    const auto border = [] {
        MenuState::left = 40;
        set_border_color();
    };
    Settings::border_color = 0;
    const Outcome keys = after({up, up, key(esc)}, border);
    const uint8_t by_keys = Settings::border_color;
    Settings::border_color = 0;
    const Outcome clicks = after({headless::wheel(true, 45, 10), headless::wheel(true, 45, 10), click_at(5, 5)}, border);
    expect_same(clicks, keys);
    EXPECT_EQ(Settings::border_color, 2);
    EXPECT_EQ(by_keys, 2);
    Settings::border_color = 0;
}

TEST_F(MouseScreensTest, ASecondClickOnTheLineAskedIsEnter) {
    const ScriptKey down = ext(console::scan::down);
    const ScriptKey ctrl_f = key(console::ascii::ctrl_f);
    const auto sort = [] { list_dispatch(5); };
    const auto again = [](int column, int row) { return headless::after(600, click_at(column, row)); };
    struct LineCase {
        const char* name;
        Script clicks, keys;
        std::function<void()> command;
    };
    const std::vector<LineCase> cases = {
        // The search dialog: its text line's label, then the line itself
        // again, which searches for "row 7".
        {"search: the label, then the line again",
         {ctrl_f, click_at(20, 13), key('r'), key('o'), key('w'), key(' '), key('7'), again(50, 13)},
         {ctrl_f, down, key('r'), key('o'), key('w'), key(' '), key('7'), key(enter)}, enter_data},
        {"search: the field line's label again", {ctrl_f, click_at(20, 11)}, {ctrl_f, key(enter)}, enter_data},
        // The partial sort's range: the last row's line twice sorts the range.
        {"range: the last line twice", {down, key(enter), click_at(48, 12), again(48, 12)},
         {down, key(enter), down, key(enter)}, sort},
        // Ctrl+G's row number: a click after the number takes it.
        {"the row number", {key(console::ascii::ctrl_g), key(backspace), key('9'), click_at(54, 11)},
         {key(console::ascii::ctrl_g), key(backspace), key('9'), key(enter)}, enter_data},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome keys = after(c.keys, c.command);
        const Outcome clicks = after(c.clicks, c.command);
        expect_same(clicks, keys);
    }
    EXPECT_EQ(after(cases.front().keys, enter_data).row, 7) << "the search found row 7";
}

TEST_F(MouseScreensTest, TheMarkingWindowTakesClicksAndTheWheel) {
    // Ctrl+K at the end of row 1's "row 1" marks from the cursor on; the
    // mark's row is under the window's title.
    const ScriptKey ctrl_k = key(console::ascii::ctrl_k), ctrl_home = ext(console::scan::ctrl_home);
    const ScriptKey left = ext(console::scan::left), right = ext(console::scan::right);
    const int mark_row = mark_window_row(top) + 2;
    struct MarkCase {
        const char* name;
        Script clicks, keys;
    };
    const std::vector<MarkCase> cases = {
        {"a click on the third letter, then again", {ctrl_home, ctrl_k, click_at(3, mark_row), click_at(3, mark_row)},
         {ctrl_home, ctrl_k, right, right, right, key(enter)}},
        {"the wheel grows and shrinks it",
         {ctrl_home, ctrl_k, headless::wheel(false, 3, mark_row), headless::wheel(false, 3, mark_row),
          headless::wheel(true, 3, mark_row), key(enter)},
         {ctrl_home, ctrl_k, right, right, left, key(enter)}},
        {"the wheel up on an empty mark: nothing", {ctrl_home, ctrl_k, headless::wheel(true, 3, mark_row), key(enter)},
         {ctrl_home, ctrl_k, key(enter)}},
        {"beside the window: Esc", {ctrl_home, ctrl_k, right, click_at(40, 22)}, {ctrl_home, ctrl_k, right, key(esc)}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        marked_text.clear();
        const Outcome keys = after(c.keys, enter_data);
        const std::string by_keys = marked_text;
        marked_text.clear();
        const Outcome clicks = after(c.clicks, enter_data);
        expect_same(clicks, keys);
        EXPECT_EQ(marked_text, by_keys);
    }
    marked_text.clear();
    after(cases.front().clicks, enter_data);
    EXPECT_EQ(marked_text, "row");
}

TEST_F(MouseScreensTest, TheReplaceQuestionTakesClicksOnINAndEsc) {
    // Replace "row 1" by "Q", asking: the first match (row 1, bar on the
    // window's top row) is asked on row top + 2, the next ones (rows 10
    // and 11) three rows above their bar.
    const std::string question(EditingTexts::replace_question);
    const auto column_of = [&question](const char* word) {
        return static_cast<int>((80 - question.size()) / 2 + 1 + question.find(word, question.rfind('(')));
    };
    const Script start = {key(console::ascii::ctrl_a), key(enter), key(enter), key('r'), key('o'), key('w'),
                          key(' '),  key('1'),   key(enter), key('Q'), key(enter)};
    const auto with = [&start](Script answers) {
        Script s = start;
        for (const ScriptKey& k : answers) s.push_back(headless::after(300, k));
        return s;
    };
    const int first = replace_question_row(top), second = replace_question_row(top + 9),
              third = replace_question_row(top + 10);
    const Outcome keys = after(with({key('I'), key('N'), key(esc)}), enter_data);
    const Outcome clicks = after(
        with({click_at(column_of("I"), first), click_at(column_of("N"), second), click_at(column_of("Esc"), third)}),
        enter_data);
    expect_same(clicks, keys);
    EXPECT_EQ(clicks.column1[0], "Q") << "row 1 replaced";
    EXPECT_EQ(clicks.column1[9], "row 10") << "row 10 kept";
    // A stray click beside the question answers nothing: the N after it does.
    const Outcome stray = after(with({click_at(column_of("I"), first), click_at(5, 23), key('N'), key(esc)}),
                                enter_data);
    expect_same(stray, keys);
}

TEST_F(MouseScreensTest, TheWheelLightsTheWordOfATwoWordChoice) {
    const ScriptKey down = ext(console::scan::down);
    const auto sort = [] { list_dispatch(5); };
    // Teljes over Részlet: the wheel down lights Részlet, the wheel up on
    // the upper word does nothing.
    const Outcome keys = after({down, key(enter)}, sort);
    const Outcome wheel = after({headless::wheel(false, 37, 10), headless::wheel(false, 37, 10), key(enter)}, sort);
    expect_same(wheel, keys);
    expect_same(after({headless::wheel(true, 37, 10), key(enter)}, sort), after({key(enter)}, sort));
}

}  // namespace
}  // namespace listing_test

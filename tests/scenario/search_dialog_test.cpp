// The search dialog and find-next in the grid: the dialog's lines, the field
// choice with and without "all fields", the text line's Enter, Up and Esc,
// the first search from the top, the jump and the flash of a match, the
// not-found warning, and the keys in the other grid modes.
#include "editing_fixture.h"
#include "korvalis/editing/record_delete.h"
#include "korvalis/editing/search.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/screen/help_texts.h"

namespace grid_test {
namespace {

class SearchDialog : public EditingTest {
protected:
    // 30 rows of fields 8 and 10; "KIS" in field 2 of the rows named.
    static void thirty_rows_with_kis_in(std::initializer_list<int> rows) {
        lay_out({8, 10});
        fill_rows(30);
        for (int r : rows) put(r, 2, "xKIS");
    }
    // Ctrl+F, the field line left with Enter, the text typed and Enter.
    static void search_keys(const std::string& text) {
        keys({key(ctrl_f), key(enter)});
        type(text);
        keys({key(enter)});
    }
};

TEST_F(SearchDialog, DrawsItsLinesAndStepsThroughTheFields) {
    struct Case {
        const char* name;
        std::vector<uint8_t> scans;
        std::string shown;
    };
    const Case cases[] = {
        {"opens on the remembered field", {}, "1. mezöben    "},
        {"PgDn", {page_down}, "2. mezöben    "},
        {"PgDn past the last field: all fields", {page_down, page_down, page_down}, "Minden mezöben"},
        {"and on to field 1", {page_down, page_down, page_down, page_down}, "1. mezöben    "},
        {"PgUp from field 1: all fields", {page_up}, "Minden mezöben"},
        {"PgUp from all fields: the last field", {page_up, page_up}, "3. mezöben    "},
    };
    for (const Case& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        lay_out({8, 8, 8});
        fill_rows(3);
        keys({key(ctrl_f)});
        for (uint8_t s : c.scans) keys({ext(s)});
        run(enter_data);
        EXPECT_EQ(row(11, 33, 14), c.shown);
        EXPECT_TRUE(attrs_are(33, 11, 14, 0x1E)) << "yellow on blue";
        EXPECT_EQ(row(10, 36, 9), utf8(EditingTexts::search_title));
        EXPECT_EQ(row(11, 19, 13), utf8(EditingTexts::search_where));
        EXPECT_EQ(row(13, 19, 15), utf8(EditingTexts::search_what));
        EXPECT_TRUE(attrs_are(19, 11, 13, 0x30)) << "black on cyan";
        EXPECT_TRUE(attrs_are(34, 13, 30, 0x1E));
        EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[12])), std::string::npos);
    }
}

TEST_F(SearchDialog, WithoutAllFieldsTheChoiceStepsOverThem) {
    struct Case {
        std::vector<uint8_t> scans;
        int field;
    };
    const Case cases[] = {{{page_up}, 3}, {{page_down, page_down, page_down}, 1}, {{page_down}, 2}};
    for (const Case& c : fresh(cases)) {
        lay_out({8, 8, 8});
        for (uint8_t s : c.scans) keys({ext(s)});
        keys({key(enter)});
        run([] { ask_search_field(false); });
        EXPECT_EQ(SearchState::field, c.field);
    }
    // Esc keeps the field it found.
    restart();
    lay_out({8, 8, 8});
    keys({ext(page_down), key(esc)});
    run([] { ask_search_field(true); });
    EXPECT_EQ(SearchState::field, 1);
}

TEST_F(SearchDialog, EnterSearchesFromTheFirstRowAndFlashesTheMatch) {
    struct Case {
        const char* name;
        int current, bar_row;
        int want_row, want_bar_row;
        std::string want_row5;  // field 1 on screen row 5
    };
    const Case cases[] = {
        {"a match on the page moves the bar", 10, 10, 7, 7, "row 5"},
        {"a match off the page draws a new one from it", 25, 22, 7, 5, "row 7"},
    };
    for (const Case& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        thirty_rows_with_kis_in({7, 12});
        Database::current_row = c.current;
        GridState::bar_row = static_cast<uint8_t>(c.bar_row);
        keys({key(ctrl_f), ext(page_down), key(enter)});
        type("kis");
        keys({key(enter)});
        run(enter_data);  // ends while the match flashes
        EXPECT_EQ(Database::current_row, c.want_row);
        EXPECT_EQ(GridState::bar_row, c.want_bar_row);
        EXPECT_EQ(trimmed(row(5, 1, 8)), c.want_row5);
        EXPECT_EQ(row(c.want_bar_row, 10, 10), "xKIS      ");
        EXPECT_TRUE(attrs_are(11, c.want_bar_row, 3, 0xBF)) << "blinking white on cyan";
        EXPECT_TRUE(attrs_are(10, c.want_bar_row, 1, 0x0A)) << "only the match flashes";
        EXPECT_EQ(row(23, 14, 4), c.want_row < 10 ? "   7" : "  12");
        EXPECT_EQ(SearchState::text, "KIS") << "kept folded";
        EXPECT_EQ(SearchState::field, 2);
    }

    // The key after the flash only ends it; the field edit opens again on
    // the same field of the found row.
    restart();
    thirty_rows_with_kis_in({7});
    keys({key(ctrl_f), ext(page_down), key(enter)});
    type("kis");
    keys({key(enter), key('Z')});
    run(enter_data);
    EXPECT_FALSE(attrs_are(11, 11, 3, 0xBF));
    EXPECT_EQ(Database::current_row, 7);
    EXPECT_EQ(Database::current_field, 1);
    EXPECT_EQ(field(7, 1), "row 7") << "Z was not typed into the row";
    EXPECT_EQ(SaveStack::depth, 1) << "only the grid's own save";
}

TEST_F(SearchDialog, CtrlLGoesOnAndStartsOverAfterTheLast) {
    thirty_rows_with_kis_in({7, 12});
    search_keys("kis");
    keys({key(' '), key(ctrl_l), key(' ')});  // row 12
    keys({key(ctrl_l), dismiss()});          // none after it
    keys({key(ctrl_l)});                     // the current row again, from its start
    SearchState::field = 2;
    run(enter_data);
    EXPECT_EQ(messages, want({EditingTexts::not_found}));
    EXPECT_EQ(Database::current_row, 12);
    EXPECT_EQ(SearchState::row, 12);
    EXPECT_EQ(SearchState::position, 2);
    EXPECT_TRUE(attrs_are(11, GridState::bar_row, 3, 0xBF)) << "flashing again";
}

TEST_F(SearchDialog, MissingTextsAreReportedAtOnce) {
    struct Case {
        const char* name;
        int field;
        std::string text;
    };
    const Case cases[] = {
        {"not in the rows", 2, "nagy"},
        {"longer than the field", 1, "abcdefghi"},
    };
    for (const Case& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        thirty_rows_with_kis_in({3});
        put(3, 1, "abcdefgh");
        SearchState::field = static_cast<uint8_t>(c.field);
        search_keys(c.text);
        keys({dismiss()});
        run(enter_data);
        EXPECT_EQ(messages, want({EditingTexts::not_found}));
        EXPECT_EQ(Database::current_row, 1) << "the grid did not move";
    }
}

TEST_F(SearchDialog, TheTextLineTakesEnterOnlyWithAText) {
    lay_out({8});
    fill_rows(3);
    SearchState::text = "OLD";
    // The old text cleared, Enter on the empty line: the edit opens again.
    keys({key(ctrl_f), key(enter), key(backspace), key(backspace), key(backspace), key(enter)});
    type("row 2");
    keys({key(enter)});
    run(enter_data);
    EXPECT_EQ(SearchState::text, "OLDROW 2") << "the reopened edit starts from the text kept";

    // Up leaves an empty text; Esc on the field line then ends the dialog
    // without a search.
    restart();
    lay_out({8});
    fill_rows(3);
    SearchState::text = "OLD";
    keys({key(ctrl_f), key(enter), key(backspace), key(backspace), key(backspace), ext(up),
          key(esc), key('Z')});
    run(enter_data);
    EXPECT_EQ(SearchState::text, "");
    EXPECT_TRUE(SearchState::restart);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(row(5, 1, 8), "row 1Z  ") << "back in the grid's field edit";

    // Esc on the text line keeps the old text and searches nothing.
    restart();
    lay_out({8});
    fill_rows(3);
    SearchState::text = "OLD";
    SearchState::restart = false;
    keys({key(ctrl_f), key(enter), key('X'), key(esc)});
    run(enter_data);
    EXPECT_EQ(SearchState::text, "OLD");
    EXPECT_FALSE(SearchState::restart);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SearchDialog, SearchAndFindNextWorkInTheReadOnlyModes) {
    // Delete mode: the dialog gives the grid back its own key hints.
    thirty_rows_with_kis_in({20});
    SearchState::field = 2;
    search_keys("kis");
    keys({key(' ')});
    run(single_delete);
    EXPECT_EQ(Database::current_row, 20);
    EXPECT_EQ(Database::row_count, 30) << "the keys deleted nothing";
    EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[19])), std::string::npos);

    // Browse mode: Ctrl+L goes on from the remembered match.
    restart();
    thirty_rows_with_kis_in({4, 9});
    SearchState::text = "KIS";
    SearchState::field = 2;
    SearchState::restart = true;
    keys({key(ctrl_l), key(' '), key(ctrl_l)});
    GridState::bar_width = Database::layout.line_width;
    run([] { run_grid(GridMode::browse); });
    EXPECT_EQ(Database::current_row, 9);
    EXPECT_EQ(GridState::bar_row, 13);
}

TEST_F(SearchDialog, InTheMaskFilteredListAHitMovesTheList) {
    // 40 rows; the odd ones fit the mask "A" on field 2.
    lay_out({8, 10});
    fill_rows(40);
    for (int r = 1; r <= 40; r += 2) put(r, 2, "A");
    put(7, 2, "AKIS");
    put(8, 2, "KIS");  // does not fit: never found
    put(31, 2, "AKIS");
    FilteredView::mask_on = true;
    FilteredView::mask_field = 2;
    FilteredView::mask = "A";
    FilteredView::first = 1;
    FilteredView::current = 1;
    count_matches();
    list_cursor_row = 12;
    GridState::bar_row = 20;
    SearchState::text = "KIS";
    SearchState::field = 2;
    SearchState::restart = true;
    run(show_next_match);  // ends while the hit flashes
    EXPECT_EQ(FilteredView::current, 7);
    EXPECT_EQ(list_cursor_row, 8) << "the fourth fitting row stands on screen row 4 + 4";
    EXPECT_EQ(trimmed(row(5, 1, 8)), "row 1");
    EXPECT_EQ(trimmed(row(8, 1, 8)), "row 7");
    EXPECT_TRUE(attrs_are(11, 8, 3, 0xBF)) << "the hit flashes on the list's cursor row";
    EXPECT_EQ(row(23, 14, 4), "   7");

    // The next one is row 31, beyond the first page: the cursor row stays.
    GridState::bar_row = 20;
    keys({key(' ')});
    run(show_next_match);
    EXPECT_EQ(FilteredView::current, 31);
    EXPECT_EQ(list_cursor_row, 8);
    EXPECT_EQ(trimmed(row(8, 1, 8)), "row 31");
    EXPECT_TRUE(attrs_are(11, 8, 3, 0x0A)) << "the key ended the flash";
    EXPECT_EQ(GridState::bar_row, 20) << "the grid's bar row is given back";

    // After the last fitting hit: not found.
    keys({dismiss()});
    run(show_next_match);
    EXPECT_EQ(messages, want({EditingTexts::not_found}));
    EXPECT_EQ(FilteredView::current, 31);
    FilteredView::mask_on = false;
    FilteredView::mask.clear();
}

}  // namespace
}  // namespace grid_test

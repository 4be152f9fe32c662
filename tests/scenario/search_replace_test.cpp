// The replace command: its dialog and items, the question above or below
// the bar with I, N and Esc, replacing all without asking and the return
// to the row where it began, and the final warning.
#include "editing_fixture.h"
#include "korvalis/editing/search.h"
#include "korvalis/screen/help_texts.h"

namespace grid_test {
namespace {

class SearchReplace : public EditingTest {
protected:
    // 30 rows of fields 8 and 10; "xKIS" in field 2 of the rows named.
    static void thirty_rows_with_kis_in(std::initializer_list<int> rows) {
        lay_out({8, 10});
        fill_rows(30);
        for (int r : rows) put(r, 2, "xKIS");
    }
    // Ctrl+A, field 2, the question on or off, KIS by Q, Enter.
    static void replace_keys(bool ask_each) {
        keys({key(ctrl_a), ext(page_down), key(enter)});
        if (!ask_each) keys({ext(page_down)});
        keys({key(enter)});
        type("kis");
        keys({key(enter)});
        type("Q");
        keys({key(enter)});
    }
    // The question's row, while it is open (empty when it is not shown).
    int question_row = 0;
    void watch_question() {
        const std::string q = utf8(EditingTexts::replace_question);
        also_on_present = [this, q] {
            for (int r = 3; r <= 23; ++r)
                if (row(r).find(q) != std::string::npos) question_row = r;
        };
    }
};

TEST_F(SearchReplace, TheDialogShowsItsFourItems) {
    thirty_rows_with_kis_in({});
    SearchState::text = "ABC";
    SearchState::replace_text = "Xyz";
    keys({key(ctrl_a), key(enter), ext(page_down)});
    run(enter_data);
    EXPECT_EQ(row(10, 37, 7), utf8(EditingTexts::replace_title));
    EXPECT_EQ(row(11, 19, 14), utf8(EditingTexts::replace_where));
    EXPECT_EQ(row(11, 33, 14), "1. mezöben    ");
    EXPECT_EQ(row(12, 19, 27), utf8(EditingTexts::replace_ask));
    EXPECT_EQ(row(12, 46, 4), "NEM ") << "PgDn switched the question off";
    EXPECT_FALSE(SearchState::ask_each);
    EXPECT_TRUE(attrs_are(46, 12, 4, 0x1E));
    EXPECT_EQ(row(13, 19, 15), utf8(EditingTexts::replace_what));
    EXPECT_EQ(trimmed(row(13, 34, 30)), "ABC");
    EXPECT_EQ(row(14, 19, 15), utf8(EditingTexts::replace_with));
    EXPECT_EQ(trimmed(row(14, 34, 30)), "Xyz");
    EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[16])), std::string::npos);

    // Up from the first item goes round to the replacement text.
    restart();
    thirty_rows_with_kis_in({});
    keys({key(ctrl_a), ext(up)});
    run(enter_data);
    EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[17])), std::string::npos);
}

TEST_F(SearchReplace, AskingReplacesOnIAndSkipsOnN) {
    thirty_rows_with_kis_in({2, 4, 6});
    watch_question();
    replace_keys(true);
    keys({key('i'), key('N'), key('I'), dismiss()});
    run(enter_data);
    EXPECT_EQ(field(2, 2), "xQ");
    EXPECT_EQ(field(4, 2), "xKIS");
    EXPECT_EQ(field(6, 2), "xQ");
    EXPECT_EQ(messages, want({EditingTexts::nothing_to_replace}));
    EXPECT_EQ(Database::current_row, 6) << "the grid stays on the last match";
    EXPECT_EQ(GridState::bar_row, 10);
    EXPECT_EQ(question_row, 7) << "three rows above a bar on row 10";
    EXPECT_EQ(row(10, 10, 10), "xQ        ") << "the row as it now stands";
    EXPECT_EQ(SaveStack::depth, 1);
}

TEST_F(SearchReplace, TheQuestionStandsBelowABarOnRow9OrHigher) {
    struct Case {
        int match_row;
        int want_question_row;
    };
    for (const Case& c : fresh({Case{4, 10}, Case{5, 11}, Case{6, 7}})) {
        SCOPED_TRACE(c.match_row);
        thirty_rows_with_kis_in({c.match_row});
        watch_question();
        replace_keys(true);
        run(enter_data);  // ends at the question
        EXPECT_EQ(question_row, c.want_question_row);
        EXPECT_TRUE(attrs_are(11, 4 + c.match_row, 3, 0xBF)) << "the match blinks meanwhile";
    }
}

TEST_F(SearchReplace, EscStopsAtOnceOnTheCurrentMatch) {
    thirty_rows_with_kis_in({2, 4, 6});
    replace_keys(true);
    keys({key('i'), key(esc), key('Z')});
    run(enter_data);
    EXPECT_EQ(field(2, 2), "xQ");
    EXPECT_EQ(field(4, 2), "xKIS");
    EXPECT_EQ(field(6, 2), "xKIS");
    EXPECT_TRUE(messages.empty()) << "no final warning after Esc";
    EXPECT_EQ(Database::current_row, 4);
    EXPECT_EQ(Database::current_field, 1);
    EXPECT_EQ(row(8, 1, 8), "row 4Z  ") << "the grid edits again, on the match's row";
}

TEST_F(SearchReplace, ReplacingAllEndsWhereItBegan) {
    thirty_rows_with_kis_in({2, 25, 30});
    put(25, 2, "KISKIS");
    Database::current_row = 10;
    GridState::bar_row = 14;
    watch_question();
    replace_keys(false);
    keys({dismiss()});
    run(enter_data);
    EXPECT_EQ(field(2, 2), "xQ");
    EXPECT_EQ(field(25, 2), "QQ");
    EXPECT_EQ(field(30, 2), "xQ");
    EXPECT_EQ(question_row, 0) << "never asked";
    EXPECT_EQ(messages, want({EditingTexts::nothing_to_replace}));
    EXPECT_EQ(Database::current_row, 10);
    EXPECT_EQ(GridState::bar_row, 14);
    EXPECT_EQ(trimmed(row(5, 1, 8)), "row 1");
    EXPECT_EQ(trimmed(row(14, 1, 8)), "row 10");
    EXPECT_EQ(trimmed(row(22, 1, 8)), "row 18");
    EXPECT_EQ(row(23, 14, 4), "  10");
    EXPECT_TRUE(Database::data_changed);

    // With no match at all the warning comes at once and nothing moves.
    restart();
    thirty_rows_with_kis_in({});
    Database::current_row = 3;
    GridState::bar_row = 7;
    replace_keys(true);
    keys({dismiss()});
    run(enter_data);
    EXPECT_EQ(messages, want({EditingTexts::nothing_to_replace}));
    EXPECT_EQ(Database::current_row, 3);
    EXPECT_EQ(GridState::bar_row, 7);
}

}  // namespace
}  // namespace grid_test

// Marking, viewing and copying text in the grid's edit mode, and inserting
// a blank row: the mark's columns and window, the copy into the field at
// the cursor and when it reaches the table, the insertion's rows and bar.
#include "editing_fixture.h"
#include "korvalis/editing/marking.h"
#include "korvalis/screen/help_texts.h"

namespace grid_test {
namespace {

class Marking : public EditingTest {
protected:
    // Two fields of 10 in one row: ABCDEFGHIJ and KLMNOPQRST.
    static void one_full_row() {
        lay_out({10, 10});
        fill_rows(1);
        put(1, 1, "ABCDEFGHIJ");
        put(1, 2, "KLMNOPQRST");
    }
    // The field edit opens with the cursor after the text; this many
    // Ctrl+Left put it back.
    static void cursor_back(int n) {
        for (int i = 0; i < n; ++i) keys({ext(ctrl_left)});
    }
};

TEST_F(Marking, MarkTakesTheRowsCharactersFromTheCursorColumn) {
    struct Case {
        const char* name;
        int cursor_column;  // in the row
        std::vector<headless::ScriptKey> keys;
        std::string want;
    };
    const Case cases[] = {
        {"three to the right", 5, {ext(right), ext(right), ext(right), key(enter)}, "EFG"},
        {"Left takes one back", 5, {ext(right), ext(right), ext(right), ext(left), key(enter)}, "EF"},
        {"Left with nothing marked", 5, {ext(left), ext(right), key(enter)}, "E"},
        {"over the separator", 9,
         {ext(right), ext(right), ext(right), ext(right), key(enter)}, "IJ\xB3K"},
        {"not past the line width", 20,
         {ext(right), ext(right), ext(right), ext(right), key(enter)}, "ST "},
        {"Enter with nothing marked", 5, {key(enter)}, ""},
        {"Esc keeps the earlier mark", 5, {ext(right), key(esc)}, "old"},
    };
    for (const Case& c : fresh(cases)) {
        SCOPED_TRACE(c.name);
        one_full_row();
        marked_text = "old";
        if (c.cursor_column > 10) {
            keys({ext(right)});  // to field 2, which opens with its cursor at column 22
            cursor_back(22 - c.cursor_column);
        } else {
            cursor_back(11 - c.cursor_column);
        }
        keys({key(ctrl_k)});
        for (const headless::ScriptKey& k : c.keys) headless::push(k);
        run(enter_data);
        EXPECT_EQ(marked_text, c.want);
        EXPECT_EQ(SaveStack::depth, 1) << "the window is gone";
        EXPECT_EQ(trimmed(row(5, 1, 21)), "ABCDEFGHIJ│KLMNOPQRST") << "the row is untouched";
    }
}

TEST_F(Marking, TheWindowStandsBelowOrAboveTheBar) {
    struct Case {
        int bar_row;
        int window_top;
    };
    for (const Case& c : fresh({Case{5, 7}, Case{8, 10}, Case{9, 6}, Case{22, 19}})) {
        SCOPED_TRACE(c.bar_row);
        lay_out({10, 10});
        fill_rows(30);
        Database::current_row = c.bar_row;
        GridState::bar_row = static_cast<uint8_t>(c.bar_row);
        put(c.bar_row, 1, "ABCDEFGHIJ");
        cursor_back(10);
        keys({key(ctrl_k), ext(right), ext(right)});
        run(enter_data);  // ends with the window open
        const int w = c.window_top;
        std::string rule;
        for (int i = 0; i < 22; ++i) rule += "─";
        EXPECT_EQ(row(w, 1, 22), rule) << "over the line width";
        EXPECT_EQ(row(w, 35, 11), utf8(EditingTexts::mark_title));
        EXPECT_TRUE(attrs_are(35, w, 11, 0x3E)) << "yellow on cyan";
        EXPECT_TRUE(attrs_are(1, w, 22, 0x30)) << "the rule black on cyan";
        EXPECT_EQ(row(w + 1, 1, 3), "AB ");
        EXPECT_TRUE(attrs_are(1, w + 1, 2, 0x3E));
        EXPECT_EQ(console::cursor_column(), 2);
        EXPECT_EQ(console::cursor_row(), w + 1);
        EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[14])), std::string::npos);
    }
}

TEST_F(Marking, ViewShowsTheMarkOnRow12) {
    for (const std::string& mark : fresh({std::string("XY\xB3Z"), std::string()})) {
        SCOPED_TRACE(mark);
        one_full_row();
        marked_text = mark;
        keys({key(ctrl_n)});
        run(enter_data);
        EXPECT_EQ(row(11, 30, 21), utf8(EditingTexts::view_title));
        EXPECT_TRUE(attrs_are(30, 11, 21, 0x7F));
        EXPECT_EQ(row(12, 1, 21), utf8(mark) + std::string(21 - mark.size(), ' '));
        const int n = static_cast<int>(mark.size());
        EXPECT_TRUE(attrs_are(1, 12, n, 0x7F)) << "white on light grey";
        EXPECT_TRUE(attrs_are(1 + n, 12, 22 - n, 0x70)) << "the window's line over the line width";
        EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[15])), std::string::npos);
    }
    // Any key closes it and the field edit opens again.
    restart();
    one_full_row();
    keys({key(ctrl_n), key('#')});
    run(enter_data);
    EXPECT_EQ(SaveStack::depth, 1);
    EXPECT_EQ(row(5, 1, 12), "ABCDEFGHIJ│K") << "# was not typed: the field is full";
    EXPECT_NE(help_row().find(utf8(HelpLineTable::context_help[8])), std::string::npos);
}

TEST_F(Marking, CopyInsertsAtTheCursorAndReachesTheTableWithTheNextEdit) {
    // Third position of ABCDEFGHIJ: ABXYCDEFGH, in the field edit at once.
    one_full_row();
    marked_text = "XY";
    cursor_back(8);
    keys({key(ctrl_c)});
    run(enter_data);
    EXPECT_EQ(row(5, 1, 10), "ABXYCDEFGH");
    EXPECT_EQ(field(1, 1), "ABCDEFGHIJ") << "not in the table yet";
    EXPECT_EQ(Database::work_row.field_text(1), "ABXYCDEFGH");
    EXPECT_EQ(Database::work_row.at(11), field_separator);

    // The next edit ending with another key than Esc writes it.
    restart();
    one_full_row();
    marked_text = "XY";
    cursor_back(8);
    keys({key(ctrl_c), ext(right)});
    run(enter_data);
    EXPECT_EQ(field(1, 1), "ABXYCDEFGH");
    EXPECT_EQ(field(1, 2), "KLMNOPQRST");

    // Esc drops it with the edit.
    restart();
    one_full_row();
    marked_text = "XY";
    cursor_back(8);
    keys({key(ctrl_c), key(esc)});
    run(enter_data);
    EXPECT_EQ(field(1, 1), "ABCDEFGHIJ");

    // After the last character of a full field the cursor stands on the
    // separator: nothing is copied.
    restart();
    one_full_row();
    marked_text = "XY";
    keys({key(ctrl_c), ext(right)});
    run(enter_data);
    EXPECT_EQ(field(1, 1), "ABCDEFGHIJ");
    EXPECT_EQ(field(1, 2), "KLMNOPQRST");
}

TEST_F(Marking, InsertPutsABlankRowUnderTheBar) {
    lay_out({8, 8});
    fill_rows(10);
    Database::current_row = 3;
    GridState::bar_row = 7;
    keys({ext(right), key(ctrl_b)});
    run(enter_data);
    EXPECT_EQ(Database::row_count, 11);
    EXPECT_EQ(Database::current_row, 3);
    EXPECT_EQ(GridState::bar_row, 7);
    EXPECT_EQ(Database::current_field, 2);
    EXPECT_EQ(field(3, 1), "");
    EXPECT_EQ(field(4, 1), "row 3");
    EXPECT_EQ(field(11, 1), "row 10");
    EXPECT_EQ(trimmed(row(6, 1, 8)), "row 2");
    EXPECT_EQ(row(7, 1, 17), "        │        ");
    EXPECT_EQ(trimmed(row(8, 1, 8)), "row 3");
    EXPECT_EQ(trimmed(row(15, 1, 8)), "row 10");
    EXPECT_EQ(row(23, 73, 4), "  11");

    // On an empty table the placeholder becomes row 1 first.
    restart();
    lay_out({8, 8});
    keys({key(ctrl_b)});
    run(enter_data);
    EXPECT_EQ(Database::row_count, 2);
    EXPECT_EQ(Database::rows[1].text(), Database::blank_row().text());
    EXPECT_EQ(Database::rows[2].text(), Database::blank_row().text());

    // A full table refuses.
    restart();
    lay_out({5});
    fill_rows(max_rows);
    keys({key(ctrl_b), dismiss()});
    run(enter_data);
    EXPECT_EQ(messages, want({EditingTexts::memory_full}));
    EXPECT_EQ(Database::row_count, max_rows);
    EXPECT_EQ(field(1, 1), "row 1");
}

}  // namespace
}  // namespace grid_test

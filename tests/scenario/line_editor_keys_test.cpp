// The line editor's keys: typing into full fields, insert and overwrite,
// Backspace and Del at the ends, the in-field moves, the ending keys and the
// column handed back, and the field's bounds on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_editor_fixture.h"

using headless::ext;
using headless::key;
namespace scan = console::scan;

// Mode 4 with width 8 takes up to eight letters. The ninth key is refused and Enter ends the edit.
TEST_F(LineEditorTest, FullFieldTypesTheLastCharacterWithABeepAndRefusesTheNext) {
    // The identifier field: 8 characters, file-name class.
    headless::type("ABCDEFGHI");
    keys({key(13)});
    edit(24, 8, 8, 4, "");
    EXPECT_EQ(LineEditor::text, "ABCDEFGH");
    EXPECT_EQ(LineEditor::length, 8);
    EXPECT_EQ(beeps(), 2);  // the 8th filled the field, the 9th was refused
    EXPECT_EQ(cells(24, 8, 9), "ABCDEFGH ");
    // end_column is the cursor's column on exit, here 24 + 8 = 32, just past the last cell.
    EXPECT_EQ(LineEditor::end_column, 32);  // one past the field
}

TEST_F(LineEditorTest, InsertIntoAFullFieldPushesTheLastCharacterOut) {
    // The field is already full with "ABCDE", so the X inserted at position 1 pushes E out and
    // still beeps once.
    keys({ext(scan::ctrl_home), key('X'), ext(scan::ctrl_end), key(13)});
    edit(10, 5, 5, 7, "ABCDE");
    EXPECT_EQ(LineEditor::text, "XABCD");
    EXPECT_EQ(cells(10, 5, 6), "XABCD ");
    EXPECT_EQ(beeps(), 1);  // typing into a full field
    EXPECT_EQ(LineEditor::end_column, 15);  // the end stayed one past the field
}

TEST_F(LineEditorTest, OverwriteReplacesAndTheModeOutlivesTheEdit) {
    // Ins switches to overwrite, and X replaces A. LineEditor::insert_mode is static, so the mode
    // carries into the next edit.
    keys({ext(scan::insert), ext(scan::ctrl_home), key('X'), key(13)});
    edit(10, 5, 10, 7, "ABCD");
    EXPECT_EQ(LineEditor::text, "XBCD");
    EXPECT_FALSE(LineEditor::insert_mode);

    // The next edit still overwrites; Ins switches back to insert.
    keys({ext(scan::ctrl_home), key('Y'), ext(scan::insert), key('Z'), key(13)});
    // Y overwrites A. Ins then switches back to insert, so Z goes in before B, giving "YZBCD".
    edit(10, 5, 10, 7, "ABCD");
    EXPECT_EQ(LineEditor::text, "YZBCD");
    EXPECT_TRUE(LineEditor::insert_mode);
}

TEST_F(LineEditorTest, TrailingSpacesStayAndMovingBackDoesNotShortenTheResult) {
    // The two Ctrl+Left moves go from position 5 back to position 3. The result keeps both
    // trailing spaces, but end_column is 1 + 2 = 3, the cursor's column, not the end of the text.
    keys({key('A'), key('B'), key(' '), key(' '), ext(scan::ctrl_left), ext(scan::ctrl_left),
          key(13)});
    edit(1, 14, 20, 7, "");
    EXPECT_EQ(LineEditor::text, "AB  ");
    EXPECT_EQ(LineEditor::length, 4);
    EXPECT_EQ(LineEditor::end_column, 3);
}

struct DeleteCase {
    const char* name;
    const char* initial;
    std::vector<headless::ScriptKey> keys;
    const char* result;
    int beeps;
};

TEST_F(LineEditorTest, BackspaceAndDelAtTheEndsAndInside) {
    // Backspace at position 1 and Del in an empty field are refused with a beep. Del at the end of
    // a non-empty text changes nothing and stays silent.
    const DeleteCase cases[] = {
        {"Backspace at the end", "ABCD", {key(8)}, "ABC", 0},
        {"Backspace inside", "ABCD", {ext(scan::ctrl_left), key(8)}, "ABD", 0},
        {"Backspace at position 1", "ABCD", {ext(scan::ctrl_home), key(8)}, "ABCD", 1},
        {"Backspace in an empty field", "", {key(8)}, "", 1},
        {"Del at position 1", "ABCD", {ext(scan::ctrl_home), ext(scan::del)}, "BCD", 0},
        {"Del at the end changes nothing", "ABCD", {ext(scan::del)}, "ABCD", 0},
        {"Del in an empty field", "", {ext(scan::del)}, "", 1},
        {"Backspace until empty, then once more", "AB", {key(8), key(8), key(8)}, "", 1},
        {"Del everything from the start", "AB",
         {ext(scan::ctrl_home), ext(scan::del), ext(scan::del), ext(scan::del)}, "", 1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::clear_tones();
        // The case's keys go first and Enter last, so each edit ends by itself.
        for (const auto& k : c.keys) headless::push(k);
        keys({key(13)});
        edit(30, 12, 10, 7, c.initial);
        EXPECT_EQ(LineEditor::text, c.result);
        EXPECT_EQ(beeps(), c.beeps);
        // The screen shows the result and fill, nothing left behind.
        std::string shown = c.result;
        // Pads the result with spaces to the field's 10 cells, which is what the screen must show.
        shown.resize(10, ' ');
        EXPECT_EQ(cells(30, 12, 10), shown);
    }
}

// Trace: the cursor starts after "ABC" at position 4, and four Ctrl+Left stop at 1. '1' gives
// "1ABC", five Ctrl+Right stop at position 5, and '2' gives "1ABC2". Then '0' at Ctrl+Home and '9'
// at Ctrl+End give "01ABC29", leaving the cursor at 5 + 7 = 12.
TEST_F(LineEditorTest, CtrlMovesStayBetweenPositionOneAndTheEnd) {
    // Three Ctrl+Left from the end of "ABC" stop at position 1; Ctrl+Right
    // cannot pass the end.
    keys({ext(scan::ctrl_left), ext(scan::ctrl_left), ext(scan::ctrl_left), ext(scan::ctrl_left),
          key('1'), ext(scan::ctrl_right), ext(scan::ctrl_right), ext(scan::ctrl_right),
          ext(scan::ctrl_right), ext(scan::ctrl_right), key('2'), ext(scan::ctrl_home), key('0'),
          ext(scan::ctrl_end), key('9'), key(13)});
    edit(5, 3, 10, 7, "ABC");
    EXPECT_EQ(LineEditor::text, "01ABC29");
    EXPECT_EQ(LineEditor::end_column, 12);
}

struct EndingCase {
    headless::ScriptKey key;
    uint8_t end_key;
};

TEST_F(LineEditorTest, EveryEndingKeyEndsWithItsCodeAndTheTextAsEdited) {
    const EndingCase cases[] = {
        {key(13), 13},  {key(27), 27},  {key(1), 1},    {key(7), 7},   {key(10), 10},
        {key(14), 14},  {key(26), 26},  {key(3), 3},    {ext(scan::page_up), 73},
        {ext(scan::page_down), 81},     {ext(scan::up), 72},           {ext(scan::down), 80},
        {ext(scan::left), 75},          {ext(scan::right), 77},        {ext(scan::home), 71},
        {ext(scan::end), 79},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(int(c.end_key));
        headless::clear_tones();
        // Ctrl+Left puts the cursor between x and y, so end_column is 20 + 1 = 21 for every ending
        // key.
        keys({key('x'), key('y'), ext(scan::ctrl_left), c.key});
        edit(20, 6, 10, 7, "");
        EXPECT_EQ(LineEditor::end_key, c.end_key);
        EXPECT_EQ(LineEditor::text, "xy");
        // keys_left() of 0 confirms that the ending key is consumed and that nothing after it was
        // read.
        EXPECT_EQ(LineEditor::end_column, 21);
        // Only Esc, being neither typed nor a command, beeps.
        EXPECT_EQ(beeps(), c.end_key == 27 ? 1 : 0);
        EXPECT_EQ(headless::keys_left(), 0u);
    }
}

TEST_F(LineEditorTest, PlainArrowsInsideTheFieldSwapRolesWithTheCtrlForms) {
    keys({key('a'), key('b'), ext(scan::left), ext(scan::home), key('X'), ext(scan::end), key('Y'),
          ext(scan::right), ext(scan::ctrl_left)});
    LineEditor::text.clear();
    // The last argument, true, makes plain Left, Home, End and Right move inside the field.
    // Ctrl+Left then ends the edit with its scan code. Right at the end of "XabY" neither moves
    // nor ends.
    LineEditor::edit(20, 6, 10, InputMode::any_text, ' ', LineEditor::no_template, true, true,
                     false, true);
    EXPECT_EQ(LineEditor::text, "XabY");
    EXPECT_EQ(LineEditor::end_key, scan::ctrl_left);
}

TEST_F(LineEditorTest, CapitalIAndQAreTypedOnlyExtendedPageKeysEnd) {
    // 'I' and 'Q' share their codes with the scan codes of PgUp (73) and a
    // letter; as plain keys they are letters.
    keys({key('I'), key('Q'), key('H'), key('P'), ext(scan::page_down)});
    // Plain 'I', 'Q', 'H' and 'P' carry the same numbers as extended scan codes but are typed as
    // letters. Only the extended PgDn ends the edit, with 81.
    edit(1, 10, 20, 7, "");
    EXPECT_EQ(LineEditor::text, "IQHP");
    EXPECT_EQ(LineEditor::end_key, 81);
}

TEST_F(LineEditorTest, FunctionAndOtherExtendedKeysTypeNothingAndBeep) {
    keys({key('a'), ext(scan::f1), ext(scan::f10), ext(30 /* Alt+A */), ext(scan::shift_tab),
          ext(scan::f5), key('b'), key(13)});
    edit(1, 10, 20, 7, "");
    EXPECT_EQ(LineEditor::text, "ab");
    EXPECT_EQ(beeps(), 5);
}

TEST_F(LineEditorTest, ControlBytesThatEndNothingNeverEnterAFreeTextField) {
    // 28-31 are neither commands nor characters of any class.
    keys({key('a'), key(28), key(29), key(30), key(31), key('b'), key(13)});
    // Each of the four bytes 28-31 is refused with one beep.
    edit(1, 10, 20, 7, "");
    EXPECT_EQ(LineEditor::text, "ab");
    EXPECT_EQ(beeps(), 4);
    for (unsigned char ch : LineEditor::text) EXPECT_GE(ch, 32);
}

TEST_F(LineEditorTest, FieldAtTheRightEdgeIsCutToTheScreen) {
    fill_pattern();
    std::string before = page();
    headless::type("0123456789");
    keys({key(13)});
    // A 10-wide field at column 75 is cut to columns 75-80. Only six characters fit, and
    // end_column is 81.
    edit(75, 9, 10, 7, "");
    EXPECT_EQ(LineEditor::text, "012345");
    EXPECT_EQ(cells(75, 9, 6), "012345");
    EXPECT_EQ(LineEditor::end_column, 81);
    // Nothing but columns 75-80 of row 9 changed.
    std::string after = page();
    // Video memory holds 160 bytes per row, two per cell, so byte i is at column (i % 160) / 2 + 1
    // and row i / 160 + 1.
    for (size_t i = 0; i < before.size(); i += 2) {
        int column = static_cast<int>((i % 160) / 2) + 1;
        int row = static_cast<int>(i / 160) + 1;
        if (row == 9 && column >= 75) continue;
        ASSERT_EQ(after[i], before[i]) << "column " << column << " row " << row;
        ASSERT_EQ(after[i + 1], before[i + 1]) << "column " << column << " row " << row;
    }
}

TEST_F(LineEditorTest, NoKeySequenceWritesOutsideTheFieldOrGrowsTheText) {
    fill_pattern();
    // The attribute set here before the edit is the one the field must keep, as checked at the
    // end.
    set_text_attr(0x1E);
    std::string before = page();
    // Fill, insert into the full field, delete, move past both ends, overwrite.
    headless::type("abcdefghijkl");
    keys({ext(scan::ctrl_home), key('1'), key('2'), ext(scan::del), key(8), key(8), key(8),
          ext(scan::ctrl_left), ext(scan::ctrl_end), ext(scan::ctrl_right), ext(scan::insert),
          key('x'), key('y'), key('z'), ext(scan::ctrl_home), ext(scan::del), ext(scan::del),
          key('Q'), key('R'), key('S'), key('T'), key('U'), key('V'), key(13)});
    // Whatever the sequence does, the text stays within 6 characters and only columns 40-45 of row
    // 15 may change.
    edit(40, 15, 6, 7, "");
    EXPECT_LE(LineEditor::text.size(), 6u);
    EXPECT_EQ(LineEditor::length, LineEditor::text.size());
    std::string after = page();
    for (size_t i = 0; i < before.size(); i += 2) {
        int column = static_cast<int>((i % 160) / 2) + 1;
        int row = static_cast<int>(i / 160) + 1;
        if (row == 15 && column >= 40 && column < 46) continue;
        ASSERT_EQ(after[i], before[i]) << "column " << column << " row " << row;
        ASSERT_EQ(after[i + 1], before[i + 1]) << "column " << column << " row " << row;
    }
    // The field shows the result in the caller's colours.
    std::string shown = LineEditor::text;
    shown.resize(6, ' ');
    EXPECT_EQ(cells(40, 15, 6), shown);
    for (int c = 40; c < 46; ++c) EXPECT_EQ(console::cell_attr(c, 15), 0x1E);
}

TEST_F(LineEditorTest, InitialValueIsShownAndTheCursorStandsAfterIt) {
    fill_pattern();
    keys({key('!'), key(13)});
    // The initial value is kept and the cursor starts after it, so '!' is appended and the 12-cell
    // field is padded with spaces.
    edit(2, 10, 12, 7, CP("Kovács"));
    EXPECT_EQ(LineEditor::text, CP("Kovács!"));
    EXPECT_EQ(cells(2, 10, 12), CP("Kovács!     "));
}

TEST_F(LineEditorTest, ZeroAsInitialValueCountsAsEmpty) {
    struct {
        const char* initial;
        int mode;
        const char* shown;
        const char* result;
    } cases[] = {
        {"0", 10, "    ", "5"},      // go to row: typing replaces the zero
        {"0.00", 7, "    ", "5"},
        {"00", 10, "00  ", "005"},   // only exactly "0" and "0.00"
        {"0.0", 7, "0.0 ", "0.05"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.initial);
        fill_pattern();
        std::string shown;
        // Records only the first frame presented, which shows how the initial value appears before
        // any key is handled.
        headless::on_present([&] {
            if (shown.empty()) shown = cells(51, 11, 4);
        });
        keys({key('5'), key(13)});
        edit(51, 11, 4, c.mode, c.initial);
        headless::on_present(nullptr);
        // Exactly "0" and "0.00" show as blank and are replaced by the typed 5. "00" and "0.0" are
        // shown and kept, and the 5 is appended to them.
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(LineEditor::text, c.result);
    }
}

// The text "abcdefgh" is longer than the 5-cell field. It is kept whole, and the field shows a
// 5-character window that follows the cursor. Typing at the end is refused with a beep, insertion
// drops the last character, and overwriting still beeps.
TEST_F(LineEditorTest, InitialValueLongerThanTheFieldIsKeptWholeAndShownInTheField) {
    struct Case {
        const char* what;
        std::vector<headless::ScriptKey> keys;
        std::string result;
        std::string shown;  // columns 10-14 at the end
        int beeps;
    };
    const Case cases[] = {
        {"unchanged: the whole text, its end shown", {key(13)}, "abcdefgh", "defgh", 0},
        {"to the start and back", {ext(scan::ctrl_home), key(13)}, "abcdefgh", "abcde", 0},
        {"moved left past the shown part", {ext(scan::ctrl_left), ext(scan::ctrl_left),
          ext(scan::ctrl_left), ext(scan::ctrl_left), ext(scan::ctrl_left), ext(scan::ctrl_left),
          key(13)},
         "abcdefgh", "cdefg", 0},
        {"Del at the start", {ext(scan::ctrl_home), ext(scan::del), key(13)}, "bcdefgh", "bcdef", 0},
        {"Backspace at the end", {key(8), key(13)}, "abcdefg", "defg ", 0},
        {"typing at the end of the full text", {key('X'), key(13)}, "abcdefgh", "defgh", 1},
        {"inserting pushes the last character out, as in a full field",
         {ext(scan::ctrl_home), key('X'), key(13)}, "Xabcdefg", "Xabcd", 1},
        {"overwriting in the middle", {ext(scan::insert), ext(scan::ctrl_home), ext(scan::ctrl_right),
          key('Y'), ext(scan::insert), key(13)}, "aYcdefgh", "aYcde", 1},
        {"Esc hands back the text as it stands", {key(27)}, "abcdefgh", "defgh", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_pattern();
        headless::clear_tones();
        // The mode is static and one case toggles it, so each case is made to start in insert
        // mode.
        LineEditor::insert_mode = true;
        const std::string before = page();
        for (const headless::ScriptKey& k : c.keys) headless::push(k);
        edit(10, 4, 5, 7, "abcdefgh");
        EXPECT_EQ(LineEditor::text, c.result);
        EXPECT_EQ(LineEditor::length, static_cast<int>(c.result.size()));
        // Columns 10-14 show the window. After Backspace at the end the window is "defg" plus one
        // blank cell.
        EXPECT_EQ(cells(10, 4, 5), c.shown);
        EXPECT_EQ(beeps(), c.beeps);
        EXPECT_GE(LineEditor::end_column, 10);
        EXPECT_LE(LineEditor::end_column, 15);
        // Nothing outside the field's five columns changed.
        const std::string after = page();
        // Compares every byte except the field's five cells on row 4.
        for (size_t i = 0; i < before.size(); ++i) {
            const int column = static_cast<int>((i % 160) / 2) + 1;
            const int row = static_cast<int>(i / 160) + 1;
            if (row == 4 && column >= 10 && column < 15) continue;
            ASSERT_EQ(after[i], before[i]) << "column " << column << " row " << row;
        }
    }
}

TEST_F(LineEditorTest, TextLongerThanTheScreenLineNeverReachesPastTheField) {
    std::string path = "/";
    while (path.size() < 400) path += "mappa" + std::to_string(path.size()) + "/";
    // The path is cut to exactly 400 characters, so the last 78 are known for the check below.
    path.resize(400);
    fill_pattern();
    const std::string before = page();
    keys({ext(scan::ctrl_home), ext(scan::ctrl_end), key(13)});
    edit(2, 8, 78, 7, path);
    EXPECT_EQ(LineEditor::text, path);
    // After Ctrl+End the 78-cell field at columns 2-79 shows the text's last 78 characters, while
    // the whole 400 are kept.
    EXPECT_EQ(cells(2, 8, 78), path.substr(400 - 78));
    const std::string after = page();
    for (size_t i = 0; i < before.size(); ++i) {
        const int column = static_cast<int>((i % 160) / 2) + 1;
        const int row = static_cast<int>(i / 160) + 1;
        if (row == 8 && column >= 2 && column < 80) continue;
        ASSERT_EQ(after[i], before[i]) << "column " << column << " row " << row;
    }
}

TEST_F(LineEditorTest, RefusalsArePausedButSilentWithErrorSoundsOff) {
    keys({key('a'), ext(scan::f1), key(8), key(8), key(27)});
    int64_t start = headless::now_ms();
    // The beep argument false silences refusals. In the 1-cell field, 'a' fills it, F1 is refused,
    // the first Backspace deletes 'a', the second is refused, and Esc ends the edit.
    edit(1, 10, 1, 7, "", false);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(headless::tones().empty());
    // a filled the field, F1 refused, the second Backspace at position 1,
    // Esc: four pauses of 10 ms besides the key arrivals.
    EXPECT_GE(headless::now_ms() - start, 40);
    EXPECT_EQ(LineEditor::text, "");
    EXPECT_EQ(LineEditor::end_key, 27);
}

TEST_F(LineEditorTest, CursorIsShownWhileEditingAndHiddenAfter) {
    bool visible_during = false;
    int column_during = 0;
    // Captures the cursor state from the first frame presented while the edit runs.
    headless::on_present([&] {
        if (!visible_during) {
            visible_during = console::cursor_visible();
            column_during = console::cursor_column();
        }
    });
    keys({key('a'), key(13)});
    edit(33, 7, 5, 7, "xy");
    headless::on_present(nullptr);
    EXPECT_TRUE(visible_during);
    // The cursor stands after "xy": 33 + 2 = 35.
    EXPECT_EQ(column_during, 35);
    EXPECT_FALSE(console::cursor_visible());
}

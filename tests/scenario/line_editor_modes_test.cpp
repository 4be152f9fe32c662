// The line editor's modes through real key presses: the accent remapping
// with Tab on and off, letters typed directly on a modern keyboard, the Ins
// and Tab indicator windows, the number modes, templates and the decimal mode.
#include <gtest/gtest.h>

#include "console/text/glyphs.h"
#include "line_editor_fixture.h"

using headless::ext;
using headless::key;
namespace scan = console::scan;

TEST_F(LineEditorTest, AccentKeysTypeHungarianLettersWhileAccentsAreOn) {
    // Shift+' is Á, Ctrl+O ő, Ctrl+U ű, Alt+U/I/O (extended) ú í ó.
    keys({key('"'), key(15), key(21), ext(22), ext(23), ext(24), key('['), key(']'), key(';'),
          key('\''), key('{'), key('}'), key(':'), key(22), key(13)});
    edit(2, 10, 40, 7, "");
    const uint8_t expected[] = {143, 147, 150, 163, 161, 162, 148, 129, 130, 160, 153, 154, 144, 163};
    ASSERT_EQ(LineEditor::text.size(), sizeof expected);
    for (size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(uint8_t(LineEditor::text[i]), expected[i]) << i;
    EXPECT_EQ(headless::row_utf8(10, 2, 14), "ÁőűúíóöüéáÖÜÉú");
}

struct AccentOffCase {
    headless::ScriptKey key;
    uint8_t end_key;  // 0: typed as itself
};

TEST_F(LineEditorTest, WithAccentsOffTheKeysAreThemselvesAndCtrlCodesEndTheEdit) {
    const AccentOffCase cases[] = {
        {key(15), 15}, {key(21), 21}, {ext(22), 22}, {ext(23), 23}, {ext(24), 24},
        {key('"'), 0}, {key('['), 0}, {key(';'), 0},
    };
    for (const AccentOffCase& c : cases) {
        SCOPED_TRACE(int(c.key.key.code));
        LineEditor::accent_mode = false;
        keys({c.key});
        if (c.end_key == 0) keys({key(13)});
        edit(2, 10, 40, 7, "");
        if (c.end_key) {
            EXPECT_EQ(LineEditor::end_key, c.end_key);
            EXPECT_EQ(LineEditor::text, "");
        } else {
            EXPECT_EQ(LineEditor::end_key, 13);
            EXPECT_EQ(LineEditor::text, std::string(1, char(c.key.key.code)));
        }
    }
}

TEST_F(LineEditorTest, RemappedLettersPassTheModeFilterAfterRemapping) {
    // In a file-name field '[' is refused as itself but typed as ö.
    keys({key('['), key(13)});
    edit(24, 8, 8, 4, "");
    EXPECT_EQ(LineEditor::text, "\x94");
    EXPECT_EQ(beeps(), 0);

    LineEditor::accent_mode = false;
    headless::clear_tones();
    keys({key('['), key(13)});
    edit(24, 8, 8, 4, "");
    EXPECT_EQ(LineEditor::text, "");
    EXPECT_EQ(beeps(), 1);

    // In a digits field an accent key is refused rather than ending the edit.
    LineEditor::accent_mode = true;
    headless::clear_tones();
    keys({key(15), key('7'), key(13)});
    edit(51, 11, 4, 10, "");
    EXPECT_EQ(LineEditor::text, "7");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(LineEditorTest, LettersTypedDirectlyPassTheFiltersLikeRemappedKeys) {
    struct {
        int mode;
        const char* typed;  // UTF-8 from the terminal
        const char* result;
        int beeps;
    } cases[] = {
        {0, "őűáéíóöüú", "őűáéíóöüú", 0},
        {1, "ÁÉÖÜ", "ÁÉÖÜ", 0},
        {1, "őa", "", 2},
        {2, "Őrző", "rző", 0},  // Ő has no code: the console drops it before the editor
        {10, "12ő3", "123", 1},
        {4, "ŐRÜLT", "RÜLT", 0},
    };
    for (bool accents : {true, false}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (accents ? " accents on" : " accents off"));
            LineEditor::accent_mode = accents;
            headless::clear_tones();
            headless::type_terminal(c.typed);
            keys({key(13)});
            edit(2, 10, 40, c.mode, "");
            EXPECT_EQ(LineEditor::text, console::utf8_to_cp437(c.result));
            EXPECT_EQ(beeps(), c.beeps);
        }
    }
}

TEST_F(LineEditorTest, InsAndTabShowTheirIndicatorForHalfASecondAndPutTheScreenBack) {
    fill_pattern();
    std::string before = page();
    std::vector<std::string> seen;  // the windows in the order they appeared
    headless::on_present([&] {
        std::string row = headless::row_utf8(11);
        std::string now;
        for (const char* text : {"Beszúrás", "Felülírás", "Nem ékezetes", "Ékezetes"})
            if (now.empty() && row.find(text) != std::string::npos) now = text;
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    });
    keys({ext(scan::insert), ext(scan::insert), key(9), key(9), key(13)});
    int64_t start = headless::now_ms();
    edit(10, 20, 5, 7, "");
    headless::on_present(nullptr);
    EXPECT_GE(headless::now_ms() - start, 4 * 490);  // four waits of 10 ticks
    // Each window appears once (the wait presents it) and is gone after.
    std::vector<std::string> expected = {"Felülírás", "Beszúrás", "Nem ékezetes", "Ékezetes"};
    EXPECT_EQ(seen, expected);
    std::string after = page();
    for (int r = 3; r <= 23; ++r) {
        if (r == 20) continue;  // the field's row
        EXPECT_EQ(after.substr((r - 1) * 160, 160), before.substr((r - 1) * 160, 160)) << r;
    }
    EXPECT_TRUE(LineEditor::insert_mode);
    EXPECT_TRUE(LineEditor::accent_mode);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(LineEditorTest, IndicatorWindowIsCyanWithAWhiteTextOnRow11) {
    int text_attr_seen = -1;
    headless::on_present([&] {
        std::string row = headless::row_text(11);
        size_t at = row.find("Nem ");
        if (at != std::string::npos && text_attr_seen < 0)
            text_attr_seen = console::cell_attr(static_cast<int>(at) + 1, 11);
    });
    keys({key(9), key(13)});
    edit(10, 20, 5, 7, "");
    headless::on_present(nullptr);
    EXPECT_EQ(text_attr_seen, 0x3F);
    EXPECT_FALSE(LineEditor::accent_mode);
}

struct NumberCase {
    int mode;
    const char* initial;
    const char* typed;
    const char* result;
    int beeps;
};

TEST_F(LineEditorTest, NumberModesPlaceMinusAndPointByTheirRules) {
    const NumberCase cases[] = {
        {5, "", "-1.5", "-1.5", 0},
        {5, "", "1-2", "12", 1},         // '-' only at position 1
        {5, "", "1.2.3", "1.23", 1},     // one point
        {5, "1.5", ".7", "1.57", 1},     // a point already in the initial value
        {6, "", "ab-c.d.e", "ab-c.de", 1},
        {9, "", "-12", "-12", 0},
        {9, "", "1-2", "12", 1},         // '-' only into an empty field
        {10, "", "-1a2", "12", 2},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " " + c.typed);
        headless::clear_tones();
        headless::type(c.typed);
        keys({key(13)});
        edit(2, 10, 20, c.mode, c.initial);
        EXPECT_EQ(LineEditor::text, c.result);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

TEST_F(LineEditorTest, MinusReturnsToANumberFieldMovedBackToPositionOne) {
    keys({key('5'), ext(scan::ctrl_home), key('-'), key(13)});
    edit(2, 10, 10, 5, "");
    EXPECT_EQ(LineEditor::text, "-5");
}

// ---- templates (no caller uses one, but the editor keeps them) -------------

static void edit_template(const std::string& tmpl, int mode, bool keep_chars,
                          const std::string& initial = "") {
    LineEditor::text = initial;
    LineEditor::edit(10, 10, 0, static_cast<InputMode>(mode), '_', tmpl, true, true, keep_chars,
                     false);
}

TEST_F(LineEditorTest, TemplateSkipsItsFixedCharactersAndDropsThemFromTheResult) {
    headless::type("1234567");
    keys({key(13)});
    edit_template("99-99", 7, false);
    EXPECT_EQ(LineEditor::text, "1234");
    EXPECT_EQ(cells(10, 10, 6), "12-34 ");
    EXPECT_EQ(beeps(), 4);  // the 4th filled it, 5, 6, 7 refused
    EXPECT_FALSE(LineEditor::insert_mode);  // an input template overwrites, and stays so

    headless::type("12");
    keys({key(13)});
    edit_template("99-99", 7, true);
    EXPECT_EQ(LineEditor::text, "12-");
    EXPECT_EQ(cells(10, 10, 5), "12-__");
}

TEST_F(LineEditorTest, TemplatePositionsFilterAndUpperCase) {
    // 'A' makes a key upper case first; '9' takes only digits; the leading
    // fixed '(' is skipped at the start.
    keys({key('x'), key('1'), key('b'), key('7'), key(')'), key(13)});
    edit_template("(A9)A9", 7, true);
    EXPECT_EQ(LineEditor::text, "(X1)B7");
    EXPECT_EQ(beeps(), 2);  // ')' refused, and the field was full
}

TEST_F(LineEditorTest, BackspaceInATemplatePutsTheFixedCharactersBack) {
    headless::type("1234");
    keys({ext(scan::ctrl_left), key(8), ext(scan::del), ext(scan::insert), key(13)});
    edit_template("99/99", 7, true);
    // Backspace before the 4 removed the 3 (the fixed '/' stayed); Del and
    // Ins do nothing in an input template.
    EXPECT_EQ(LineEditor::text, "12/4");
    EXPECT_EQ(cells(10, 10, 5), "12/4_");
    EXPECT_FALSE(LineEditor::insert_mode);
}

TEST_F(LineEditorTest, DecimalModeKeepsTheIntegerPartAgainstThePoint) {
    struct {
        const char* typed;
        const char* shown;  // the field, fill '_'
        const char* result;
        int beeps;
    } cases[] = {
        {"12.5", "__12.5_", "__12.5", 0},
        {"12345", "1234.__", "1234", 1},    // four integer places
        {"012", "__12.__", "__12", 1},      // no leading zero
        {"-3.25", "__-3.25", "__-3.25", 1}, // the second decimal fills the field
        {"1-", "___1.__", "___1", 1},       // '-' only first
        {"7.123", "___7.12", "___7.12", 2},
        {"4..", "___4.__", "___4.", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        headless::clear_tones();
        headless::type(c.typed);
        keys({key(13)});
        edit_template("9999.99", 8, false);
        EXPECT_EQ(LineEditor::text, c.result);
        EXPECT_EQ(cells(10, 10, static_cast<int>(std::string(c.shown).size())), c.shown);
        EXPECT_EQ(beeps(), c.beeps);
    }
}

TEST_F(LineEditorTest, DecimalBackspaceTakesDecimalsThenThePoint) {
    headless::type("12.34");
    keys({key(8), key(8), key(8), key('9'), key(13)});
    edit_template("9999.99", 8, false);
    // 4 removed (shown as 0), 3 removed, the point removed; 9 joins the integer.
    EXPECT_EQ(LineEditor::text, "_129");
    EXPECT_EQ(cells(10, 10, 7), "_129.00");
}

TEST_F(LineEditorTest, DecimalInitialValueWithTwoDecimals) {
    keys({key('5'), key(13)});
    edit_template("9999.99", 8, false, "  42.50");
    EXPECT_EQ(LineEditor::text, "__42.50");  // the decimals are full: 5 refused
    EXPECT_EQ(beeps(), 1);
}

// An initial value keeps its point and decimals, and the cursor stands after
// the last decimal, where the next typed decimal goes (the field: columns
// 10-16, the point in column 14).
TEST_F(LineEditorTest, DecimalInitialValuePutsTheCursorAfterItsDecimals) {
    struct {
        const char* initial;
        const char* shown;
        int cursor_column;
        const char* after_typing_7;
    } cases[] = {
        {"  42.50", "__42.50", 17, "__42.50"},  // full: the 7 is refused
        {"42.5", "__42.5_", 16, "__42.57"},
        {"42.", "__42.__", 15, "__42.7"},
        {"42", "__42.__", 14, "_427"},         // no point: the 7 joins the integer
        {"3.14159", "___3.14", 17, "___3.14"},  // two places: the rest does not fit
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.initial);
        EXPECT_THROW(edit_template("9999.99", 8, false, c.initial), headless::ScriptEnded);
        EXPECT_EQ(cells(10, 10, 7), c.shown);
        EXPECT_EQ(console::cursor_column(), c.cursor_column);
        EXPECT_EQ(console::cursor_row(), 10);

        keys({key('7'), key(13)});
        edit_template("9999.99", 8, false, c.initial);
        EXPECT_EQ(LineEditor::text, c.after_typing_7);
    }
}

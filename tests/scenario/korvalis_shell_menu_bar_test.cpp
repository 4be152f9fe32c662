// The menu bar: label placement and colours, hotkeys, Esc, the arrows and
// the function keys that open the information screen.
#include "korvalis_shell_fixture.h"

namespace shell_test {
namespace {

// A menu bar label and the 1-based column where it starts on screen row 2.
struct Label {
    const char* text;
    int column;
};
const Label labels[] = {{"Start", 2},   {"Felvitel", 12}, {"Törlés", 25},   {"Listázás", 36},
                        {"Mentés", 49}, {"Opciók", 60},   {"Befejezés", 71}};

// Counts characters by skipping UTF-8 continuation bytes, 10xxxxxx. "Törlés" is 7 bytes but 6
// characters, which is the number of cells it takes.
int utf8_length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

using ShellMenuBar = ShellTest;

// Start is selected after the title, so its whole label is 0x4F. Every other label has its first
// letter at 0x1E and the rest at 0x17.
TEST_F(ShellMenuBar, LabelsStandAtTheirColumnsWithTheFirstSelected) {
    dismiss_title();
    EXPECT_FALSE(run().ended);
    for (const Label& l : labels) {
        int len = utf8_length(l.text);
        EXPECT_EQ(row(2, l.column, len), l.text) << l.text;
        EXPECT_EQ(row(2, l.column - 1, 1), " ") << "blank before " << l.text;
        if (l.column == 2) {
            EXPECT_TRUE(attrs_are(l.column, 2, len, 0x4F)) << "selected: white on red";
        } else {
            EXPECT_EQ(attr(l.column, 2), 0x1E) << "hotkey letter yellow on blue: " << l.text;
            EXPECT_TRUE(attrs_are(l.column + 1, 2, len - 1, 0x17)) << l.text;
        }
    }
}

// The lowercase 'l' selects Listázás, menu 4, and opens its pull-down. The two 700 Hz clicks are
// heard after the key sound was switched on.
TEST_F(ShellMenuBar, LowerCaseHotkeyOpensItsPullDownWithTwoClicks) {
    switch_sound_on();
    keys({key('l')});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(tones_after_sound_on(), (ToneList{{700, 30}, {700, 30}}));
    EXPECT_EQ(MenuState::menu, 4);
    EXPECT_TRUE(attrs_are(36, 2, 8, 0x4F));
    EXPECT_EQ(attr(60, 2), 0x1E) << "Opciók back to normal";
    EXPECT_EQ(row(4, 34, 12), "Teljes lista");
    EXPECT_EQ(text_of_row(24), "Lista a teljes adatbázisról képernyöre vagy nyomtatóra.");
}

// Esc moves the selection to Befejezés, menu 7, and opens its two-item pull-down. The program
// keeps running.
TEST_F(ShellMenuBar, EscSelectsAndOpensBefejezes) {
    switch_sound_on();
    keys({key(esc)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(tones_after_sound_on(), (ToneList{{700, 30}, {700, 30}}));
    EXPECT_EQ(MenuState::menu, 7);
    EXPECT_TRUE(attrs_are(71, 2, 9, 0x4F));
    EXPECT_EQ(row(3, 71, 9), "╓───────╖");
    EXPECT_EQ(row(4, 71, 9), "║ Nem   ║");
    EXPECT_EQ(row(5, 71, 9), "║ Igen  ║");
}

// Every case starts from Opciók, menu 6. Right from 7 wraps to 1, and Left from 1 wraps to 7. 's'
// opens Start with two clicks and Esc closes it. Down and keys that are no hotkey leave menu 6
// selected.
TEST_F(ShellMenuBar, ArrowsMoveAndWrapOtherKeysOnlyClick) {
    struct Case {
        std::vector<headless::ScriptKey> script;
        int menu;
        ToneList tones;
    } cases[] = {
        // After switch_sound_on the bar stands on Opciók (6).
        {{ext(right)}, 7, {{300, 20}}},
        {{ext(right), ext(right)}, 1, {{300, 20}, {300, 20}}},
        {{key('s'), key(esc), ext(left)}, 7, {{700, 30}, {700, 30}, {300, 20}}},
        {{ext(down)}, 6, {{300, 20}}},
        {{key('x'), key(3), key('h')}, 6, {}},  // Ctrl+C is an ordinary key
    };
    for (const Case& c : cases) {
        // The machine is made fresh per case, as in SetUp, so each case hears only its own tones.
        fresh_machine(false);
        switch_sound_on();
        for (const headless::ScriptKey& k : c.script) headless::push(k);
        EXPECT_FALSE(run().ended);
        EXPECT_EQ(MenuState::menu, c.menu);
        EXPECT_EQ(tones_after_sound_on(), c.tones);
        EXPECT_EQ(HelpState::mode, 1);
        // The work-area pattern at row 4 means no pull-down covers it.
        EXPECT_EQ(row(4, 1, 10), "▒▒▒▒▒▒▒▒▒▒") << "no pull-down is open";
    }
}

TEST_F(ShellMenuBar, FunctionKeysOpenTheInformationScreenAndTheMainHelpComesBack) {
    for (uint8_t f : {uint8_t{59}, uint8_t{63}, uint8_t{68}}) {
        fresh_machine(false);
        dismiss_title();
        keys({ext(f)});
        EXPECT_FALSE(run().ended);
        EXPECT_EQ(row(5, 30, 21), "T á j é k o z t a t ó") << int(f);
        EXPECT_EQ(text_of_row(24), "Tájékoztató a programról.");
        EXPECT_EQ(text_of_row(25), "Ha elolvastad nyomj le egy tetszöleges gombot!");

        // Same key again with a space after it: the space closes the information screen. Help mode
        // 1, menu 1, its help line and the ▒ work area on rows 3 to 22 all come back.
        fresh_machine(false);
        dismiss_title();
        keys({ext(f), key(' ')});
        EXPECT_FALSE(run().ended);
        EXPECT_EQ(HelpState::mode, 1);
        EXPECT_EQ(MenuState::menu, 1);
        EXPECT_EQ(text_of_row(24),
                  "Adatbázis létrehozása vagy meglevö betöltése, átnevezése, törlése. Mezök.");
        EXPECT_EQ(row(25, 1, 30), "←,→ - fömenüváltás, ENTER - ki");
        std::string pattern;
        for (int i = 0; i < 80; ++i) pattern += "▒";
        for (int r = 3; r <= 22; ++r) EXPECT_EQ(row(r), pattern) << "work area back, row " << r;
    }
}

}  // namespace
}  // namespace shell_test

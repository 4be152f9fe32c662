// The pull-down menus: geometry and entries, moving the bar with wrap,
// leaving with Esc, Left, Right and the plain letters K and M, and the help
// rows while a pull-down or a command has the keys.
#include "korvalis_shell_fixture.h"

namespace shell_test {
namespace {

using ShellPullDown = ShellTest;

// Each hotkey opens one pull-down. Its frame runs from row 3 to the case's bottom row in attribute
// 0x0E, and entries start on row 4, two columns inside the left edge. For 's' the frame spans
// columns 1-25, a width of 25: entry text is read from column 3 over 22 cells, and the first-entry
// bar covers 23 cells from column 2.
TEST_F(ShellPullDown, EachMenuOpensItsFrameAndEntries) {
    struct Case {
        char hotkey;
        int frame_left, frame_right, bottom;
        std::vector<std::string> entries;
    } cases[] = {
        {'s', 1, 25, 9, {"Adatbázis betöltés", "új adatbázis készítés", "Adatbázis átnevezés",
                         "Adatbázis törlés", "Mezök hossza, fejléce"}},
        {'f', 5, 27, 6, {"Felvitel, módosítás", "Jobbraigazítás   BE"}},
        {'t', 19, 35, 7, {"Egyedi törlés", "Teljes törlés", "Kérdezés   BE"}},
        {'l', 32, 47, 9, {"Teljes lista", "Szürt lista", "Összeg", "Gyüjtés", "Rendezés"}},
        {'m', 39, 64, 9, {"Adatbázis aktualizálás", "Másolat készítés", "Formaadatok mentése",
                          "Mentés új néven", "Szürt lista mentése"}},
        {'o', 52, 74, 10, {"Hang         KI", "Hibahang     BE", "Snow check   KI",
                           "Lista képernyöre", "Keretszín állítás", "Kurzorméret állítás"}},
        {'b', 71, 79, 6, {"Nem", "Igen"}},
    };
    for (const Case& c : cases) {
        fresh_machine(false);
        dismiss_title();
        keys({key(static_cast<uint8_t>(c.hotkey))});
        EXPECT_FALSE(run().ended);
        SCOPED_TRACE(c.hotkey);
        int width = c.frame_right - c.frame_left + 1;
        EXPECT_EQ(row(3, c.frame_left, 1), "╓");
        EXPECT_EQ(row(3, c.frame_right, 1), "╖");
        EXPECT_EQ(row(c.bottom, c.frame_left, 1), "╙");
        EXPECT_EQ(row(c.bottom, c.frame_right, 1), "╜");
        EXPECT_TRUE(attrs_are(c.frame_left, 3, width, 0x0E)) << "yellow frame on black";
        for (size_t i = 0; i < c.entries.size(); ++i) {
            int r = static_cast<int>(i) + 4;
            // width - 3 leaves out both frame columns and the space before the text.
            std::string text = row(r, c.frame_left + 2, width - 3);
            EXPECT_EQ(text.substr(0, c.entries[i].size()), c.entries[i]);
            if (i == 0)
                EXPECT_TRUE(attrs_are(c.frame_left + 1, r, width - 2, 0x4E)) << "the bar";
            else
                EXPECT_TRUE(attrs_are(c.frame_left + 2, r, 3, 0x07)) << "entry " << i + 1;
        }
        // Mode 2 is the help state while a pull-down has the keys, as opposed to 1 on the bar.
        EXPECT_EQ(HelpState::mode, 2);
        // The shadow: the row below, two columns to the right.
        EXPECT_EQ(attr(c.frame_left + 2, c.bottom + 1), 0x01) << "shadow on the pattern";
    }
}

TEST_F(ShellPullDown, UpAndDownWrapBetweenFirstAndLastEntry) {
    switch_sound_on();
    keys({key('s'), ext(up)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(MenuState::item, 5);
    EXPECT_TRUE(attrs_are(2, 8, 23, 0x4E));
    EXPECT_TRUE(attrs_are(2, 4, 23, 0x07));
    EXPECT_EQ(text_of_row(24), "Adatbázismezök (oszlopok) hosszának és fejlécének megadása.");
    // The two 700 Hz tones come before the single 300 Hz click of the one move made in the menu.
    EXPECT_EQ(tones_after_sound_on(), (ToneList{{700, 30}, {700, 30}, {300, 20}}));

    fresh_machine(false);
    dismiss_title();
    keys({key('s'), ext(up), ext(down)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(MenuState::item, 1);
    EXPECT_TRUE(attrs_are(2, 4, 23, 0x4E));
    EXPECT_TRUE(attrs_are(2, 8, 23, 0x07));

    fresh_machine(false);
    dismiss_title();
    // With two entries, three Downs go 1 → 2 → 1 → 2.
    keys({key('b'), ext(down), ext(down), ext(down)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(MenuState::item, 2);
    EXPECT_EQ(text_of_row(24), "Kilépés a rendszerböl vissza a DOS-ba.");
}

// From Befejezés, the last menu, Right or plain 'M' wraps to menu 1 and Left or plain 'K' goes to
// menu 6. Only the move's 300 Hz click sounds, and Befejezés's label returns to 0x1E/0x17 while
// its pull-down area shows the pattern again.
TEST_F(ShellPullDown, RightOrMOnBefejezesOpensStartWithoutTheChoosingClick) {
    struct Case {
        headless::ScriptKey leave;
        int menu;
        int entry_column;
        const char* first_entry;
        int cells;
    } cases[] = {
        {ext(right), 1, 3, "Adatbázis betöltés", 18},
        {key('M'), 1, 3, "Adatbázis betöltés", 18},
        {ext(left), 6, 54, "Hang         BE", 15},  // the sound is on here
        {key('K'), 6, 54, "Hang         BE", 15},
    };
    for (const Case& c : cases) {
        fresh_machine(false);
        switch_sound_on();
        // switch_sound_on has already toggled Hang, which is why the Opciók cases expect "BE".
        keys({key('b'), c.leave});
        EXPECT_FALSE(run().ended);
        EXPECT_EQ(MenuState::menu, c.menu);
        EXPECT_EQ(row(4, c.entry_column, c.cells), c.first_entry);
        EXPECT_EQ(tones_after_sound_on(), (ToneList{{700, 30}, {700, 30}, {300, 20}}))
            << "only the 300 Hz click of the move";
        EXPECT_EQ(attr(71, 2), 0x1E) << "Befejezés drawn normal again";
        EXPECT_TRUE(attrs_are(72, 2, 8, 0x17));
        EXPECT_EQ(row(4, 77, 3), "▒▒▒") << "Befejezés closed";
    }
}

TEST_F(ShellPullDown, LowerCaseLettersAndOtherKeysLeaveThePullDownOpen) {
    dismiss_title();
    // Lower-case 'm' and 'k', 'x', F1 (extended 59) and plain 'H' all leave the pull-down as it
    // is. Because Up would have wrapped the two-entry menu to item 2, item 1 shows that 'H' did
    // nothing here.
    keys({key('b'), key('m'), key('k'), key('x'), ext(59), key('H')});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(MenuState::menu, 7);
    EXPECT_EQ(MenuState::item, 1);
    EXPECT_EQ(row(4, 73, 3), "Nem");
}

TEST_F(ShellPullDown, EscReturnsToTheBarWithTheSameMenuAndTheMainHelp) {
    dismiss_title();
    keys({key('t'), ext(down), key(esc)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(MenuState::menu, 3);
    EXPECT_TRUE(MenuState::bar_active);
    EXPECT_EQ(HelpState::mode, 1);
    // The Törlés label at column 25 is drawn as the selected bar label (0x4F), which shows that
    // the bar has the keys again.
    EXPECT_TRUE(attrs_are(25, 2, 6, 0x4F));
    EXPECT_EQ(text_of_row(24), "A bevitt hibás vagy felesleges adatok törlése az adatbázisból.");
    EXPECT_EQ(row(4, 19, 17), "▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒") << "the work area is back";
}

TEST_F(ShellPullDown, HintRowsColourKeyNamesYellowAndTheirMeaningGrey) {
    dismiss_title();
    keys({key('s')});
    EXPECT_FALSE(run().ended);
    std::string hints = "↑,↓ - almenüpontok, ENTER - kiválasztás, ←,→ - almenüváltás, ESC - FÖMENÜ.";
    EXPECT_EQ(row(25).substr(0, hints.size()), hints);
    // row_text gives the raw code-page bytes, so the arrows read as 0x18 and 0x19.
    EXPECT_EQ(headless::row_text(25, 1, 3), "\x18,\x19");
    // ↑ yellow, "," grey, ↓ yellow, " - almenüpontok, " grey, ENTER yellow.
    const uint8_t y = 0x1E, g = 0x17;
    // Columns 1-5 are ↑ , ↓ and the space and dash that follow. Only the two arrows are yellow.
    std::vector<uint8_t> want = {y, g, y, g, g};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(attr(c, 25), want[c - 1]) << "column " << c;
    EXPECT_TRUE(attrs_are(21, 25, 5, y)) << "ENTER";
    EXPECT_TRUE(attrs_are(26, 25, 16, g));

    // A command context: written from yellow, "-" turns grey before it is
    // written, "," yellow again after it.
    set_help(3, 23);
    // set_help(3, 23) writes both help rows at once. "Esc " is yellow over 4 cells and the
    // remaining 76 cells up to column 80 are grey.
    EXPECT_EQ(text_of_row(24), "Adatbázis nyomtatása.");
    EXPECT_EQ(text_of_row(25), "Esc - gombra megszakítom a nyomtatást!");
    EXPECT_TRUE(attrs_are(1, 25, 4, y)) << "\"Esc \"";
    EXPECT_TRUE(attrs_are(5, 25, 76, g));

    // In the help row "Ctrl+" and the arrow fill 6 yellow cells. The dash turns the colour grey
    // for "-mozog,", and after the comma the colour is yellow again, so the space before "Ins" is
    // yellow too.
    set_help(3, 2);
    EXPECT_EQ(headless::row_text(25, 1, 7), "Ctrl+\x1d-");
    EXPECT_TRUE(attrs_are(1, 25, 6, y)) << "Ctrl+ and the arrow";
    EXPECT_TRUE(attrs_are(7, 25, 7, g)) << "-mozog,";
    EXPECT_TRUE(attrs_are(14, 25, 4, y)) << " Ins";
    EXPECT_EQ(row(25, 14, 4), " Ins");
}

}  // namespace
}  // namespace shell_test

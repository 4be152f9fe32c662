// The fixed screens: the title box, the main screen with its status row, the
// monochrome variant, and the information screen's text.
#include "korvalis_shell_fixture.h"

namespace shell_test {
namespace {

using ShellScreens = ShellTest;

// Builds runs of multi-byte UTF-8 box and shade characters, which std::string(n, c) cannot repeat.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// With no keys scripted, the run stops while the title waits. The box spans columns 22-59 on rows
// 8-13 over the main screen.
TEST_F(ShellScreens, TitleBoxWaitsOverTheMainScreen) {
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(8, 22, 38), "╔" + repeat("═", 36) + "╗");
    EXPECT_EQ(row(9, 22, 38), "║           K O R V A L I S          ║");
    EXPECT_EQ(row(10, 29, 25), "Adatnyilvántartó rendszer");
    EXPECT_EQ(row(12, 29, 25), "Verzió: 1.6   1991.03.09.");
    EXPECT_EQ(row(13, 22, 38), "╚" + repeat("═", 36) + "╝");
    EXPECT_TRUE(attrs_are(22, 8, 38, 0x40)) << "black frame on red";
    EXPECT_TRUE(attrs_are(34, 9, 15, 0x4F)) << "white text on red";
    // The shadow falls one row below, shifted two columns right, and covers the two columns to the
    // right (60 and 61).
    EXPECT_EQ(attr(24, 14), 0x01) << "shadow below, two columns right";
    EXPECT_EQ(attr(60, 9), 0x01) << "shadow on the right";
    EXPECT_EQ(attr(61, 13), 0x01);
    EXPECT_EQ(row(24), "Nyomj le egy tetszöleges gombot!" + std::string(48, ' '));
    EXPECT_TRUE(attrs_are(1, 24, 32, 0x17));
    EXPECT_TRUE(headless::mouse_reporting()) << "a click may dismiss the title";
}

TEST_F(ShellScreens, TheTitleKeyIsNotPassedOnAndAClickDismissesItToo) {
    // Lower-case 'l' would open Lista if it were passed on. Menu 1 staying selected with row 4 all
    // pattern shows the key only dismissed the title.
    for (headless::ScriptKey dismiss : {key('l'), click()}) {
        fresh_machine(false);
        keys({dismiss});
        EXPECT_FALSE(run().ended);
        EXPECT_EQ(MenuState::menu, 1);
        EXPECT_TRUE(attrs_are(2, 2, 5, 0x4F));
        EXPECT_EQ(row(4), repeat("▒", 80)) << "no pull-down opened";
        EXPECT_EQ(row(9), repeat("▒", 80)) << "the title box dissolved";
        EXPECT_EQ(row(14), repeat("▒", 80));
        EXPECT_TRUE(attrs_are(1, 14, 80, 0x19));
        EXPECT_TRUE(headless::mouse_reporting()) << "the mouse stays on after the title";
    }
}

TEST_F(ShellScreens, MainScreenRowsAndColours) {
    dismiss_title();
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(1), std::string(22, ' ') + "KORVALIS - Adatnyilvántartó rendszer" +
                          std::string(22, ' '));
    EXPECT_TRUE(attrs_are(1, 1, 80, 0x1E));
    for (int r = 3; r <= 22; ++r) {
        EXPECT_EQ(row(r), repeat("▒", 80)) << "row " << r;
        EXPECT_TRUE(attrs_are(1, r, 80, 0x19)) << "row " << r;
    }
    EXPECT_EQ(text_of_row(24),
              "Adatbázis létrehozása vagy meglevö betöltése, átnevezése, törlése. Mezök.");
    EXPECT_TRUE(attrs_are(1, 24, 80, 0x17));
    std::string hints = "←,→ - fömenüváltás, ENTER - kiválasztás, vagy S, F, T, L, M, O, B - a fömenük.";
    EXPECT_EQ(text_of_row(25), hints);
    // ← yellow, "," grey, → yellow, the explanation grey, ENTER yellow.
    EXPECT_EQ(headless::row_text(25, 1, 3), "\x1b,\x1a");
    EXPECT_EQ(attr(1, 25), 0x1E);
    EXPECT_EQ(attr(2, 25), 0x17);
    EXPECT_EQ(attr(3, 25), 0x1E);
    EXPECT_TRUE(attrs_are(4, 25, 17, 0x17));
    EXPECT_TRUE(attrs_are(21, 25, 5, 0x1E));
    // Columns 47-65 hold "S, F, T, L, M, O, B", and all 19 cells are yellow, commas and spaces
    // included, unlike the grey comma between the arrows.
    EXPECT_TRUE(attrs_are(47, 25, 19, 0x1E)) << "S, F, T, L, M, O, B";
    EXPECT_TRUE(attrs_are(66, 25, 13, 0x17));
    EXPECT_EQ(console::video_mode(), console::mode_color);
    EXPECT_FALSE(console::cursor_visible());
    EXPECT_EQ(console::border_color(), 0);
}

TEST_F(ShellScreens, StatusRowReadsZeroCountersAndSurvivesPullDownsAndInformation) {
    // The pieces add up to the full width: 3 + 16 + 16 + 10 + 16 + 16 + 3 = 80 cells.
    std::string expected = repeat("─", 3) + " Adatsor:    0. " + repeat("─", 16) + " Segítség " +
                           repeat("─", 16) + " Adatszám:    0 " + repeat("─", 3);
    dismiss_title();
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(23), expected);
    EXPECT_TRUE(attrs_are(1, 23, 80, 0x1F));

    fresh_machine(false);
    dismiss_title();
    // Opens and leaves Adatbázis betöltés, then reaches Kurzorméret by Up wrapping to the last
    // Opciók entry. It then changes the size and leaves with Esc, and finally opens the
    // information screen with F1 and closes it with a space.
    keys({key('s'), key(enter), key(esc), key('o'), ext(up), key(enter), ext(up), key(enter),
          key(esc), ext(59), key(' ')});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(23), expected);
    EXPECT_TRUE(attrs_are(1, 23, 80, 0x1F));
}

TEST_F(ShellScreens, MonochromeShowsWhitePatternAndTitleOnBlack) {
    // true asks for a monochrome machine, in which every colour pair becomes white on black or
    // inverse 0x70.
    fresh_machine(true);
    dismiss_title();
    keys({key('s')});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(console::video_mode(), console::mode_mono);
    EXPECT_TRUE(attrs_are(1, 1, 80, 0x0F)) << "title row white on black";
    EXPECT_TRUE(attrs_are(30, 12, 40, 0x0F)) << "pattern white on black";
    EXPECT_TRUE(attrs_are(2, 4, 23, 0x70)) << "the pull-down bar in inverse";
    EXPECT_TRUE(attrs_are(2, 2, 5, 0x70)) << "the selected label in inverse";
}

TEST_F(ShellScreens, InformationScreenText) {
    dismiss_title();
    keys({ext(59)});
    EXPECT_FALSE(run().ended);
    // The information frame covers rows 4-21 and columns 1-79.
    EXPECT_EQ(row(4, 1, 2), "╔═");
    EXPECT_EQ(row(21, 78, 2), "═╝");
    EXPECT_TRUE(attrs_are(3, 6, 70, 0x3F)) << "white text on cyan";
    EXPECT_TRUE(attrs_are(1, 4, 79, 0x30)) << "black frame on cyan";
    // The shadow here is one column wide on column 80 and one row deep on row 22.
    EXPECT_EQ(attr(80, 5), 0x01) << "one-column shadow on column 80";
    EXPECT_EQ(attr(3, 22), 0x01) << "shadow on row 22";
    const char* lines[] = {
        " KORVALIS adatnyilvántartó rendszer kisebb adatbázisok kezelésére alkalmas.",
        "A program a memóriában dolgozik, ezért az általa kezelt adatbázis maximális",
        "mérete a memória méretétöl függ,  de semmikép nem haladhatja meg a 5000 re-",
        "kordot! Egy rekord maximum 9 mezöböl és 80 karakterböl állhat. Ezen belül a",
        "mezök számára és a hosszukra vonatkozó megkötés nincs.",
        " A rendszer minden segédprogram nélkül biztosítja az ékezetes betük haszná-",
        "latát:   [ = ö,  ] = ü,  ; = é,  ' = á,  ALT+u = ú,  ALT+i = í,  ALT+o = ó.",
        // Å is code 143, which this system shows as Á.
        "CTRL+o = ő, CTRL+u = ű. SHIFT használata melett elérhetö még az:Ö, Ü, É, Á.",
        "Az ékezet használatát a TAB gombbal lehet ki-be kapcsolni.",
        " A programba egy olyan rutin is be van építve, ami - ha nem nyúlnak a bil-",
        "lentyüzethez 2 percig - \"lekapcsolja\" a képernyöt. Valójában nem kapcsolja",
        "le a képernyöt, hanem letörli, és utánna egy \"kigyót\" mozgat rajta.",
        "Erre azért van szükség, mert ha a képernyön huzamosabb ideig ugyanaz az áb-",
        "ra van, az eltávolíthatatlanul beleéghet a monitor képcsövébe. Az elmentett",
        "képernyö bármely gomb lenyomására visszakapható!",
    };
    int r = 6;
    // Each text line is compared as a prefix of the 76 cells starting at column 3, so the padding
    // that follows is not checked.
    for (const char* line : lines) {
        std::string got = row(r, 3, 76);
        EXPECT_EQ(got.substr(0, std::string(line).size()), line) << "row " << r;
        ++r;
    }
    // Row 13 is the CTRL+o line. Its tenth cell from column 3, the ő, holds byte 0x93.
    EXPECT_EQ(headless::row_text(13, 3, 23).substr(9, 1), "\x93") << "ô is code 147";
}

}  // namespace
}  // namespace shell_test

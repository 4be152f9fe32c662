// The article menu: its screen cell for cell, the highlight and its keys.
#include <vector>

#include "console/text/cp437_table.h"
#include "console/input/keys.h"
#include "magreader/texts.h"
#include "tests/scenario/magreader_fixture.h"

namespace {

using console::cp437_text;
using headless::ext;
using headless::key;
using headless::ScriptKey;

using MagreaderMenu = MagreaderFixture;

// Left column of the menu box; its shadow stands 30 columns to the right.
constexpr int box_left = 24;

// Each screen cell is two bytes at cell_offset, the character then its attribute, written here
// into a whole-page image.
void put(std::string& page, int column, int row, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
        size_t at = console::cell_offset(column + static_cast<int>(i), row);
        page[at] = text[i];
        page[at + 1] = static_cast<char>(attr);
    }
}

// The menu as it must look with `selected` highlighted.
std::string expected_menu(int selected) {
    // The labels are written in UTF-8 and converted to CP437 so they compare byte for byte with
    // video memory.
    static const std::string labels[8] = {
        cp437_text("▌      Egy kis bevezetö      ▐").str(), cp437_text("▌ A tikkasztás magasiskolája ▐").str(),
        cp437_text("▌            Help            ▐").str(), cp437_text("▌     Vadonat új stuffok     ▐").str(),
        cp437_text("▌     OIL IMPERIUM leirás    ▐").str(), cp437_text("▌         Örökéletek         ▐").str(),
        cp437_text("▌          Contacts          ▐").str(), cp437_text("▌     Magamról néhány szót   ▐").str(),
    };
    std::string page;
    for (size_t i = 0; i < console::video_size; i += 2) page += " \x01";  // cleared: 1 on 0
    // The title starts at column 28, after 27 blanks.
    put(page, 1, 1, std::string(27, ' ') + "KREMOL NEWS Magazin #01", 0x0E);
    put(page, 1, 3, std::string(19, ' ') + std::string(magreader::texts::credits), 0x0A);
    put(page, box_left, 5, "\xDD          M E N \x9A           \xDE", 0x47);
    for (int i = 0; i < 8; ++i) {
        // The selected entry gets 0x67, every other 0x17.
        put(page, box_left, 6 + i, labels[i], i == selected ? 0x67 : 0x17);
        // Right-hand shadow cell of each entry row.
        put(page, box_left + 30, 6 + i, "\xB1", 0x70);
    }
    // Bottom shadow on row 14, one column right of the box.
    put(page, box_left + 1, 14, std::string(30, '\xB1'), 0x70);
    // Nine drawing lines fill rows 15 to 23.
    for (int i = 0; i < 9; ++i) put(page, 1, 15 + i, std::string(magreader::texts::kremol_drawing[i]), 0x06);
    return page;
}

// Resets only the screen and key script; the issue directory stays. The reader runs until the keys
// run out.
std::string menu_after(std::initializer_list<ScriptKey> keys) {
    headless::reset();
    headless::push(keys);
    MagreaderFixture::run_reader();
    return MagreaderFixture::snapshot();
}

TEST_F(MagreaderMenu, FirstScreenMatchesCellForCell) {
    // With no keys the reader stops waiting on the menu.
    Ending end = run_reader();
    EXPECT_FALSE(end.exited);
    std::string page = snapshot();
    std::string expected = expected_menu(0);
    EXPECT_EQ(page, expected) << "first difference at " << first_difference(page, expected);
    EXPECT_EQ(console::border_color(), 0);
}

TEST_F(MagreaderMenu, CreditsAndDrawingKeepTheirSizes) {
    // 40 letters after 19 blanks end at column 59 of row 3.
    EXPECT_EQ(magreader::texts::credits.size(), 40u);
    // These widths keep every drawing line inside 80 columns, and the trailing-blank check keeps
    // them exact.
    const std::vector<size_t> widths = {72, 73, 74, 75, 76, 77, 78, 79, 79};
    for (size_t i = 0; i < 9; ++i) {
        std::string_view line = magreader::texts::kremol_drawing[i];
        EXPECT_EQ(line.size(), widths[i]) << "drawing line " << i;
        EXPECT_NE(line.back(), ' ') << "drawing line " << i;
        EXPECT_EQ(line.find_first_not_of(" _\\\xB3"), std::string_view::npos) << "drawing line " << i;
    }
}

TEST_F(MagreaderMenu, HighlightFollowsKeysWithoutWrapping) {
    struct Case {
        const char* what;
        std::initializer_list<ScriptKey> keys;
        int selected;
    };
    // ext(80) and ext(72) are Down and Up, as the case names show. The highlight stops at entries
    // 0 and 7 instead of wrapping; capital P moves it while lowercase p does nothing.
    const Case cases[] = {
        {"Down", {ext(80)}, 1},
        {"Down, Up", {ext(80), ext(72)}, 0},
        {"Up on the first", {ext(72)}, 0},
        {"Down to the last", {ext(80), ext(80), ext(80), ext(80), ext(80), ext(80), ext(80)}, 7},
        {"Down past the last",
         {ext(80), ext(80), ext(80), ext(80), ext(80), ext(80), ext(80), ext(80), ext(80)}, 7},
        {"capital P", {key('P')}, 1},
        {"capital P, P, H", {key('P'), key('P'), key('H')}, 1},
        {"keys without meaning", {key('x'), key('5'), key(' '), key('p'), ext(59), ext(75), ext(81)}, 0},
    };
    for (const Case& c : cases) {
        // menu_after resets for each case, so no highlight carries over.
        std::string page = menu_after(c.keys);
        std::string expected = expected_menu(c.selected);
        EXPECT_EQ(page, expected) << c.what << ": first difference at " << first_difference(page, expected);
    }
}

TEST_F(MagreaderMenu, HighlightStandsOutWithoutColour) {
    // Passing true gives the no-colour screen: the highlight becomes 0x70 and the other entries
    // 0x07.
    headless::reset(true);
    headless::push(key('P'));
    run_reader();
    EXPECT_TRUE(attrs_are(6, box_left, 30, 0x07));
    EXPECT_TRUE(attrs_are(7, box_left, 30, 0x70));
    EXPECT_TRUE(attrs_are(8, box_left, 30, 0x07));
}

TEST_F(MagreaderMenu, EnterOnTheFourthEntryOpensPc4WhateverItsCase) {
    // The file is named in capitals and a pc3 stands beside it; the reader still opens the fourth
    // entry's pc4, names it in lower case and shows its one line.
    write_file("PC4", "Vadonat uj stuffok\n");
    write_file("pc3", "Help\n");
    headless::push({ext(80), ext(80), ext(80), key(13)});
    Ending end = run_reader();
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(magreader::article_name, "pc4");
    EXPECT_EQ(headless::row_text(12), padded("Vadonat uj stuffok"));
    // The border is 1 while an article is shown and 0 in the menu.
    EXPECT_EQ(console::border_color(), 1);
}

TEST_F(MagreaderMenu, EscEndsWithTheFarewellInBrownOnBlack) {
    // A Down before Esc shows the farewell comes from a moved highlight too.
    headless::push({ext(80), key(27)});
    Ending end = run_reader();
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(headless::row_text(1),
              padded("\x99r\x81l\x94k, hogy bet\x94lt\x94tted az \xA3js\xA0got! Terjeszd min\x82l t\x94" "bbfel\x82!"));
    EXPECT_EQ(headless::row_text(2), std::string(80, ' '));
    std::string greeting = headless::row_text(3);
    // The greeting on row 3 ends exactly at column 72.
    EXPECT_NE(greeting[71], ' ');
    EXPECT_EQ(greeting.substr(72), std::string(8, ' '));
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(attrs_are(row, 1, 80, 0x06)) << "row " << row;
    for (int row = 4; row <= 25; ++row) EXPECT_EQ(headless::row_text(row), std::string(80, ' '));
}

TEST_F(MagreaderMenu, ComesBackWithTheFirstEntryHighlightedAfterAnArticle) {
    write_file("pc3", numbered_lines(20));
    // Enter opens a 20-line article and the space leaves it; the redrawn menu must match the first
    // screen with entry 0 highlighted.
    headless::push({key('P'), key('P'), key(13), key(' ')});
    Ending end = run_reader();
    EXPECT_FALSE(end.exited);
    std::string page = snapshot();
    std::string expected = expected_menu(0);
    EXPECT_EQ(page, expected) << "first difference at " << first_difference(page, expected);
    EXPECT_EQ(console::border_color(), 0);
}

}  // namespace

/*
 * Checks korvalis's screen services on a headless PC, each test starting from the fixture's fresh
 * colour screen and five save slots. The tests cover colour and monochrome attributes, painted
 * bars, shadows and frames near the screen edges, and message windows. They also cover the
 * five-slot save stack with its work-area, whole-screen and dissolve restores, cursor state at
 * startup, switched sounds and rectangle scrolling. Results are read back as characters and
 * attribute bytes of the 80x25 text page, or as tones and ticks the headless layer records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screen_fixture.h"

using console::cell_attr;
using console::cell_char;

TEST_F(ScreenTest, MonochromeMapsColoursToNormalBrightAndInverse) {
    // Restarting in monochrome switches the colour adapter off, so colours fold into white, light
    // grey, black or inverse.
    start(true);
    ASSERT_FALSE(ScreenState::color_adapter);
    struct Case {
        int fg, bg;
        uint8_t attr;
    } cases[] = {
        {14, 0, 0x0F},  // yellow: white
        {5, 0, 0x07},   // magenta: light grey
        {1, 0, 0x00},   // blue: black
        {15, 4, 0x70},  // a red background: black on light grey
    };
    for (const Case& c : cases) {
        set_text_attr(0x07);
        set_text_color(c.fg);
        set_text_background(c.bg);
        // Each case starts from 07h, so the attribute comes only from that case's foreground and
        // background.
        EXPECT_EQ(text_attr(), c.attr) << "fg " << c.fg << " bg " << c.bg;
    }
    set_text_attr(0x07);
    set_text_color(20);  // 16 and above leave the colours alone
    EXPECT_EQ(text_attr(), 0x07);

    // A coloured background on the monochrome screen paints inverse, while a black one keeps the
    // foreground value 14 as the whole attribute.
    paint_bar(1, 5, 10, 4, 14);
    EXPECT_EQ(cell_attr(1, 5), 0x70);
    paint_bar(1, 6, 10, 0, 14);
    EXPECT_EQ(cell_attr(1, 6), 14);  // the foreground value unchanged
}

TEST_F(ScreenTest, ColourSettersKeepTheOtherHalfAndBlinkAboveFifteen) {
    set_text_attr(0x07);
    set_text_color(14);
    set_text_background(4);
    // 07h with foreground 14 and background 4 gives 4Eh: background in the high nibble, foreground
    // in the low one.
    EXPECT_EQ(text_attr(), 0x4E);
    set_text_color(16 + 2);
    // Foreground 18 is 16 plus 2, so it sets the blink bit 80h and keeps background 4: 80h + 40h +
    // 02h = C2h.
    EXPECT_EQ(text_attr(), 0xC2);
    set_text_background(9);  // low three bits
    // Background 9 keeps only its low three bits (1), and the blink bit survives: 80h + 10h + 02h
    // = 92h.
    EXPECT_EQ(text_attr(), 0x92);
}

TEST_F(ScreenTest, PaintBarIsCutAtColumnEighty) {
    fill_pattern();
    std::string before = page();
    // The bar asks for columns 70 to 89 but stops at 80, changing only attributes and never
    // characters or the next row.
    paint_bar(70, 5, 20, 4, 14);
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(cell_char(c, 5), before[console::cell_offset(c, 5)]);
        uint8_t want = c >= 70 ? 0x4E : static_cast<uint8_t>(before[console::cell_offset(c, 5) + 1]);
        EXPECT_EQ(cell_attr(c, 5), want) << "column " << c;
    }
    EXPECT_EQ(page().substr(console::cell_offset(1, 6)), before.substr(console::cell_offset(1, 6)));
}

TEST_F(ScreenTest, ShadowDarkensBackgroundAndDropsIntensityButKeepsBlink) {
    console::set_cell(3, 3, 'x', 0x9F);  // blink, blue background, white
    shade_row(3, 3, 1, 0);
    // 9Fh becomes 87h: blink kept, blue background cleared, white foreground dropped to light
    // grey.
    EXPECT_EQ(cell_attr(3, 3), 0x87);
    start(true);
    console::set_cell(3, 3, 'x', 0x8F);
    shade_column(3, 3, 1, 0);
    EXPECT_EQ(cell_attr(3, 3), 0x87);
    shade_column(3, 3, 1, 5);
    // With a last argument of 5, the test expects the same monochrome cell to end at F0h.
    EXPECT_EQ(cell_attr(3, 3), 0xF0);
}

// Which cells around a window carry its shadow, for windows at the edges.
TEST_F(ScreenTest, FrameShadowsFollowTheScreenEdges) {
    struct Case {
        int left, top, width, height;
        bool bottom_shadow;
        int right_shadow_columns;
    } cases[] = {
        {10, 5, 20, 4, true, 2},   // room everywhere
        {60, 5, 19, 4, true, 2},   // right edge 78: columns 79 and 80
        {61, 5, 19, 4, true, 1},   // right edge 79: column 80 only
        {62, 5, 19, 4, true, 0},   // right edge 80: none
        {10, 20, 20, 6, false, 2}, // bottom edge row 25: no bottom shadow
    };
    for (const Case& c : cases) {
        set_text_attr(0x07);
        // Every cell starts as 1Fh, so a shadowed cell is one whose attribute turned into 07h.
        fill_area(1, 1, 80, 25, '.', 1, 15);  // attribute 1Fh everywhere
        draw_frame(c.left, c.top, c.width, c.height, 3, 4, 14);
        int right = c.left + c.width - 1, bottom = c.top + c.height - 1;
        SCOPED_TRACE(testing::Message() << "window at " << c.left << "," << c.top);
        // Style 3 gives corner characters D6h and BDh, and the interior takes background 4 and
        // foreground 14 as 4Eh.
        EXPECT_EQ(cell_char(c.left, c.top), 0xD6);
        EXPECT_EQ(cell_char(right, bottom), 0xBD);
        EXPECT_EQ(cell_attr(c.left + 1, c.top + 1), 0x4E);
        // A shadowed cell keeps its character and takes attribute 07h.
        int shadowed_columns = 0;
        for (int col = right + 1; col <= 80; ++col)
            if (cell_attr(col, c.top + 1) == 0x07) ++shadowed_columns;
        EXPECT_EQ(shadowed_columns, c.right_shadow_columns);
        // The right shadow starts one row below the top, so the cell just right of the top edge
        // keeps 1Fh.
        EXPECT_EQ(cell_attr(right + 1, c.top), right + 1 <= 80 ? 0x1F : cell_attr(right + 1, c.top));
        if (c.bottom_shadow) {
            // The bottom shadow starts two columns in from the left edge, leaving column left+1
            // unshaded.
            EXPECT_EQ(cell_attr(c.left + 1, bottom + 1), 0x1F);
            EXPECT_EQ(cell_attr(c.left + 2, bottom + 1), 0x07);
            EXPECT_EQ(cell_char(c.left + 2, bottom + 1), '.');
        } else {
            EXPECT_EQ(bottom, 25);
        }
    }
}

TEST_F(ScreenTest, BlankStyleFrameStillGetsItsShadow) {
    fill_area(1, 1, 80, 25, '.', 1, 15);
    draw_frame(10, 5, 10, 3, 5, 3, 0);
    // Style 5 blanks the frame cells to spaces, but the shadow still appears right of column 19
    // and below row 7.
    for (int c = 10; c <= 19; ++c)
        for (int r = 5; r <= 7; ++r) EXPECT_EQ(cell_char(c, r), ' ');
    EXPECT_EQ(cell_attr(20, 6), 0x07);
    EXPECT_EQ(cell_attr(12, 8), 0x07);
}

TEST_F(ScreenTest, MessageWindowIsCentredOnItsRow) {
    std::string text(20, 'm');
    set_text_attr(0x1E);
    show_message(text, 12, 4, 14, 15);
    // 20 characters plus one space each side plus the frame make a box 24 wide, and (80-24)/2 = 28
    // puts it at columns 29 to 52, one row above and below row 12.
    EXPECT_EQ(cell_char(29, 11), 0xD6);
    EXPECT_EQ(cell_char(52, 11), 0xB7);
    EXPECT_EQ(cell_char(29, 13), 0xD3);
    EXPECT_EQ(cell_char(52, 13), 0xBD);
    EXPECT_EQ(cell_char(30, 12), ' ');
    EXPECT_EQ(cell_char(31, 12), 'm');
    EXPECT_EQ(cell_char(50, 12), 'm');
    EXPECT_EQ(cell_char(51, 12), ' ');
    // The text takes background 4 with foreground 15, and the frame keeps foreground 14.
    EXPECT_EQ(cell_attr(31, 12), 0x4F);
    EXPECT_EQ(cell_attr(29, 11), 0x4E);
    EXPECT_EQ(text_attr(), 0x1E);  // the caller's colours come back
}

TEST_F(ScreenTest, WarningWaitsForAKeyAndGivesTheWorkAreaBack) {
    Settings::key_sound = true;
    fill_pattern();
    std::string before = page();
    headless::push(headless::key('x'));
    // The pushed key closes the warning, and the work area it covered comes back unchanged.
    show_message_and_wait("Nem");
    EXPECT_EQ(page(), before);
    EXPECT_EQ(last_key.code, 0);
    EXPECT_EQ(SaveStack::depth, 0);
    // Key sound is on, so the window's opening tone of 500 Hz is recorded before the 600 Hz error
    // beep.
    ASSERT_EQ(headless::tones().size(), 2u);
    EXPECT_EQ(headless::tones()[0].freq_hz, 500);  // the window opens
    EXPECT_EQ(headless::tones()[1].freq_hz, 600);  // the error beep
}

TEST_F(ScreenTest, SaveStackHoldsFiveAndIgnoresTheSixthAndExtraPops) {
    // Only five slots were allocated, so the sixth save and the sixth and seventh restores change
    // nothing.
    for (int i = 0; i < 6; ++i) save_work_area();
    EXPECT_EQ(SaveStack::depth, 5);
    for (int i = 0; i < 7; ++i) restore_work_area();
    EXPECT_EQ(SaveStack::depth, 0);
}

TEST_F(ScreenTest, WorkAreaSaveLeavesTitleMenuAndHelpRowsAlone) {
    fill_pattern();
    std::string before = page();
    save_work_area();
    fill_area(1, 1, 80, 25, ' ', 0, 7);
    restore_work_area();
    std::string after = page();
    // Only rows 3 to 23 are saved, 21 rows of 160 bytes each, while rows 1 and 24 stay as the
    // blanking fill left them.
    EXPECT_EQ(after.substr(console::cell_offset(1, 3), 21 * 160),
              before.substr(console::cell_offset(1, 3), 21 * 160));
    EXPECT_EQ(console::cell_char(1, 1), ' ');
    EXPECT_EQ(console::cell_char(1, 24), ' ');
}

TEST_F(ScreenTest, DissolveRestoresEveryCellExactlyOnceOverItsPasses) {
    struct Case {
        int step, passes;
    } cases[] = {{6, 6}, {1, 2}, {200, 80}};
    for (const Case& c : cases) {
        fill_pattern();
        std::string image = page();
        save_screen();
        fill_area(1, 1, 80, 25, ' ', 0, 7);
        int64_t t0 = headless::now_ms();
        uint32_t ticks0 = console::tick_count();
        dissolve_restore(1, 1, 80, 25, c.step);
        EXPECT_EQ(page(), image) << "step " << c.step;
        EXPECT_EQ(SaveStack::depth, 0);
        EXPECT_EQ(console::tick_count() - ticks0, static_cast<uint32_t>(c.passes)) << "step " << c.step;
        EXPECT_GT(headless::now_ms(), t0);
    }
}

TEST_F(ScreenTest, DissolvePassesAreInterleaved) {
    // Pass i brings back the cells i, i+6, i+12, ... of the rectangle, running
    // on from row to row, and no others.
    fill_pattern();
    save_screen();
    // Blanking with character 0 makes any cell the dissolve brings back distinguishable from one
    // it leaves alone.
    fill_area(1, 1, 80, 25, 0, 0, 0);
    std::vector<std::string> after_pass;
    headless::on_present([&] { after_pass.push_back(page()); });
    // The 7x4 rectangle holds 28 cells, and with step 6 each pass presents the page once, six
    // times in all.
    dissolve_restore(3, 2, 7, 4, 6);
    headless::on_present(nullptr);
    ASSERT_EQ(after_pass.size(), 6u);
    const uint8_t* image = save_slot(1);
    for (int pass = 1; pass <= 6; ++pass) {
        int n = 0;
        for (int r = 2; r <= 5; ++r)
            for (int c = 3; c <= 9; ++c) {
                ++n;
                size_t at = console::cell_offset(c, r);
                bool back = static_cast<uint8_t>(after_pass[pass - 1][at]) == image[at];
                // Counting cells row by row, cell n is back from pass (n-1)%6+1 on: cell 8, the
                // first of row 3, returns in pass 2.
                bool due = (n - 1) % 6 + 1 <= pass;
                EXPECT_EQ(back, due) << "pass " << pass << " cell " << n;
            }
    }
    // Nothing outside the rectangle came back.
    EXPECT_EQ(console::cell_char(2, 2), 0);
    EXPECT_EQ(console::cell_char(10, 5), 0);
}

TEST_F(ScreenTest, DissolveAndPopsDoNothingOnAnEmptyStack) {
    fill_pattern();
    std::string before = page();
    uint32_t ticks0 = console::tick_count();
    // With nothing saved, the dissolve and the pop leave the page as it was and spend no ticks.
    dissolve_restore(1, 1, 80, 25, 6);
    restore_screen();
    EXPECT_EQ(page(), before);
    EXPECT_EQ(console::tick_count(), ticks0);
}

TEST(ScreenPaths, PathDirectoryKeepsTheLastSeparator) {
    struct Case {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/db/X.KDT", "/db/"}, {"/", "/"}, {"X.KDT", ""}, {"C:\\DB\\X.KDT", "C:\\DB\\"},
        {"C:\\", "C:\\"},      {"", ""},
    };
    // The directory keeps its last slash or backslash, and a name with neither gives an empty
    // string.
    for (const Case& c : cases) EXPECT_EQ(path_directory(c.path), c.dir) << c.path;
}

TEST_F(ScreenTest, StartupNotesModeCursorAndSize) {
    start(true);
    EXPECT_FALSE(ScreenState::color_adapter);
    EXPECT_EQ(ScreenState::startup_mode, console::mode_mono);
    EXPECT_EQ(ScreenState::cursor_end_line, 12);
    EXPECT_EQ(Settings::cursor_size, 11);
    hide_cursor();
    EXPECT_FALSE(console::cursor_visible());
    Settings::cursor_size = 3;
    goto_xy(10, 10);
    restore_cursor();
    EXPECT_EQ(where_x(), 1);
    EXPECT_EQ(console::cursor_start_line(), 3);
    EXPECT_EQ(console::cursor_end_line(), 12);
}

TEST_F(ScreenTest, TooLittleMemoryForTheSlotsEndsWithCodeOne) {
    release_save_slots();
    fill_pattern();
    std::string before = page();
    // A limit of 3 lets fewer than the five requested slots be allocated, so startup cannot go on.
    SaveStack::allocation_limit = 3;
    testing::internal::CaptureStdout();
    try {
        allocate_save_slots(5);
        FAIL() << "the program went on";
    } catch (const headless::ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    std::string out = testing::internal::GetCapturedStdout();
    // The message goes to standard output ending in a bell and a newline, the page stays untouched
    // and the capacity stays 0.
    EXPECT_NE(out.find("Nincs el\xc3\xa9g mem\xc3\xb3ria a program futtat\xc3\xa1s\xc3\xa1hoz!\a\n"),
              std::string::npos);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(SaveStack::capacity, 0);
}

TEST_F(ScreenTest, SoundsFollowTheirSwitches) {
    key_click(700, 30);
    error_beep(600, 20);
    Settings::key_sound = true;
    Settings::error_sound = false;
    // At first only error sounds are on, so the first click goes unrecorded; after the switches
    // flip, only the 300 Hz click of 20 ms joins the 600 Hz beep.
    key_click(300, 20);
    error_beep(600, 20);
    ASSERT_EQ(headless::tones().size(), 2u);
    EXPECT_EQ(headless::tones()[0].freq_hz, 600);
    EXPECT_EQ(headless::tones()[1].freq_hz, 300);
    EXPECT_EQ(headless::tones()[1].ms, 20u);
}

TEST_F(ScreenTest, ScrollMovesTheRectangleOnlyAndZeroClears) {
    fill_pattern();
    std::string before = page();
    set_text_attr(0x17);
    // Scrolling the rectangle from column 5, row 5 to column 10, row 8 up one row blanks row 8 in
    // the current 17h, while column 11 is left alone.
    scroll_up(1, 5, 5, 10, 8);
    EXPECT_EQ(cell_char(5, 5), before[console::cell_offset(5, 6)]);
    EXPECT_EQ(cell_char(10, 7), before[console::cell_offset(10, 8)]);
    EXPECT_EQ(cell_char(5, 8), ' ');
    EXPECT_EQ(cell_attr(5, 8), 0x17);
    EXPECT_EQ(cell_char(11, 5), before[console::cell_offset(11, 5)]);
    scroll_down(2, 5, 5, 10, 8);
    // Two rows down brings the row now at 5, which was row 6 at first, to row 7 and blanks row 5.
    EXPECT_EQ(cell_char(5, 7), before[console::cell_offset(5, 6)]);
    EXPECT_EQ(cell_char(5, 5), ' ');
    // A count of 0 clears the whole rectangle instead of moving it.
    scroll_up(0, 1, 1, 80, 25);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(cell_char(40, r), ' ');
}

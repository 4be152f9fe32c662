// The terminal renderer: colour and monochrome mapping, cursor shape, and
// diff output checked two ways: exact bytes for the small cases where the
// minimal output is known, and a small xterm model that replays the output
// of many random page changes and must end up showing the page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "console/terminal/terminal_internal.h"
#include "console/terminal/terminal_render.h"
#include "tests/terminal/render_model.h"

namespace {

using namespace render_model;

// ---- mapping -------------------------------------------------------------------

TEST(TerminalColours, PcOrderMapsToAnsiOrder) {
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // black blue green cyan red magenta brown grey
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(terminal::ansi_color(pc), expected[pc]) << pc;
}

TEST(TerminalColours, AttributeToStyle) {
    struct Case {
        uint8_t attr;
        bool mono;
        int colors;
        int fg, bg;
        bool bold, blink, reverse, underline, invisible;
    };
    const Case cases[] = {
        // colour: fg through the table, bright as 8-15 or as bold, bit 7 blinks
        {0x1E, false, 256, 11, 4, false, false, false, false, false},  // yellow on blue
        {0x1E, false, 8, 3, 4, true, false, false, false, false},
        {0x4F, false, 16, 15, 1, false, false, false, false, false},   // white on red
        {0xC7, false, 256, 7, 1, false, true, false, false, false},    // blinking grey on red
        {0x70, false, 256, 0, 7, false, false, false, false, false},
        // monochrome: 07 normal, 0F bold, 70 reverse, 00 invisible, 01 underline
        {0x07, true, 256, -1, -1, false, false, false, false, false},
        {0x0F, true, 256, -1, -1, true, false, false, false, false},
        {0x70, true, 256, -1, -1, false, false, true, false, false},
        {0x00, true, 256, -1, -1, false, false, false, false, true},
        {0x01, true, 0, -1, -1, false, false, false, true, false},
        {0x87, true, 0, -1, -1, false, true, false, false, false},
        {0xF0, true, 0, -1, -1, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        Style s = terminal::style_for(c.attr, c.mono, c.colors);
        Style want;
        want.fg = c.fg;
        want.bg = c.bg;
        want.bold = c.bold;
        want.blink = c.blink;
        want.reverse = c.reverse;
        want.underline = c.underline;
        want.invisible = c.invisible;
        EXPECT_TRUE(s == want) << std::hex << "attr " << int(c.attr) << " mono " << c.mono << " colors "
                               << std::dec << c.colors << ": fg " << s.fg << " bg " << s.bg << " bold "
                               << s.bold;
    }
}

// A page of colour attributes shown without colour (magreader under
// NO_COLOR) is never underlined; the monochrome adapter's own attributes
// (korvalis in mode 7) keep 01h as underline. Otherwise the two agree.
TEST(TerminalColours, ColourPageWithoutColourIsNeverUnderlined) {
    for (int attr = 0; attr < 256; ++attr) {
        SCOPED_TRACE(attr);
        Style colour_page = terminal::style_for(static_cast<uint8_t>(attr), true, 0, false);
        Style mda_page = terminal::style_for(static_cast<uint8_t>(attr), true, 0, true);
        EXPECT_FALSE(colour_page.underline);
        mda_page.underline = false;
        EXPECT_TRUE(colour_page == mda_page);
    }
    EXPECT_TRUE(terminal::style_for(0x01, true, 256, true).underline);
}

// magreader's menu under NO_COLOR: blank rows in blue on black (01h) and a
// label; nothing shows underlined. korvalis's mode-7 field extent (blanks
// in 01h) shows underlined.
TEST(RenderModel, MonochromeUnderlineOnlyForTheMonochromeAdaptersAttributes) {
    Caps caps = terminal::xterm_caps();
    Page page;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) page.set(c, r, ' ', 0x01);
    page.set(30, 5, 'A', 0x07);
    for (bool mda : {false, true}) {
        SCOPED_TRACE(mda ? "mode-7 attributes" : "colour attributes");
        Shown shown;
        Frame f = frame_of(page);
        f.mono = true;
        f.mda_underline = mda;
        std::string out;
        terminal::render(caps, shown, f, out);
        Model m(80, 25);
        m.feed(out);
        int underlined = 0;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) underlined += m.at(c, r).sgr.underline;
        EXPECT_EQ(underlined, mda ? 80 * 25 - 1 : 0);
        EXPECT_FALSE(m.at(30, 5).sgr.underline);
    }
}

TEST(TerminalColours, BorderUsesBrightBackgroundOnlyWithSixteenColours) {
    EXPECT_EQ(terminal::border_style(1, false, 256).bg, 4);
    EXPECT_EQ(terminal::border_style(9, false, 256).bg, 12);
    EXPECT_EQ(terminal::border_style(9, false, 8).bg, 4);
    EXPECT_EQ(terminal::border_style(9, true, 256).bg, -1);
}

TEST(TerminalCursor, ShapeFromStartLine) {
    struct Case {
        uint8_t start;
        int mode;
        int style;
    };
    const Case cases[] = {
        {0, console::mode_color, 2},  {4, console::mode_color, 2},  {5, console::mode_color, 4},
        {6, console::mode_color, 4},  {0, console::mode_mono, 2},   {7, console::mode_mono, 2},
        {8, console::mode_mono, 4},   {11, console::mode_mono, 4},  {0x20, console::mode_color, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminal::cursor_style_number(c.start, c.mode), c.style) << int(c.start) << " mode " << c.mode;
}

// ---- exact output of small changes --------------------------------------------------

class RenderDiff : public ::testing::Test {
protected:
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;

    void SetUp() override { render(caps, shown, frame_of(page)); }
    std::string again() { return render(caps, shown, frame_of(page)); }
};

TEST_F(RenderDiff, NothingChangedSendsNothing) { EXPECT_EQ(again(), ""); }

TEST_F(RenderDiff, OneCellIsOneMoveAndOneCharacter) {
    page.set(10, 5, 'A', 0x07);
    EXPECT_EQ(again(), "\x1b[5;10HA\x1b[1d\r");
}

TEST_F(RenderDiff, AdjacentCellsNeedNoSecondMove) {
    page.set(10, 5, 'A', 0x07);
    page.set(11, 5, 'B', 0x07);
    EXPECT_EQ(again(), "\x1b[5;10HAB\x1b[1d\r");
}

TEST_F(RenderDiff, ShortGapIsRewrittenLongGapSkipped) {
    page.set(10, 5, 'A', 0x07);
    page.set(12, 5, 'B', 0x07);
    page.set(40, 5, 'C', 0x07);  // far away: a move to the right is cheaper
    page.set(1, 5, 'D', 0x07);   // in the first column, as the cursor: a row move
    EXPECT_EQ(again(), "\x1b[5dD\x1b[8CA B\x1b[27CC\x1b[1d\r");
    caps.cuf.clear();            // a terminal without it: the absolute move
    page.set(60, 5, 'E', 0x07);
    EXPECT_EQ(again(), "\x1b[5;60HE\x1b[1d\r");
}

TEST_F(RenderDiff, HighlightBarIsOneMoveOneColourChangeAndTheText) {
    const std::string item = " Adatbevitel        ";  // 20 cells
    for (int i = 0; i < 20; ++i) page.set(30 + i, 8, static_cast<uint8_t>(item[static_cast<size_t>(i)]), 0x07);
    again();
    for (int i = 0; i < 20; ++i) page.set(30 + i, 8, static_cast<uint8_t>(item[static_cast<size_t>(i)]), 0x70);
    std::string out = again();
    EXPECT_EQ(out, "\x1b[8;30H\x1b[30m\x1b[47m" + item + "\x1b[1d\r");
    EXPECT_LT(out.size(), 64u);
}

TEST_F(RenderDiff, DroppingBoldResetsAttributes) {
    page.set(1, 2, 'X', 0x0F);
    EXPECT_EQ(again(), "\x1b[2d\x1b[97mX\x1b[1d\r");
    page.set(2, 2, 'Y', 0x1F);
    page.set(3, 2, 'Z', 0x87);
    EXPECT_EQ(again(), "\x1b[2;2H\x1b[44mY\x1b[5m\x1b[37m\x1b[40mZ\x1b[1d\r");
    caps.colors = 8;  // bright as bold: turning it off needs sgr0
    terminal::invalidate(shown);
    again();
    page.set(2, 2, 'Y', 0x07);
    EXPECT_EQ(again(), "\x1b[2;2H\x1b(B\x1b[m\x1b[37m\x1b[40mY\x1b[1d\r");
}

TEST_F(RenderDiff, BlanksOnlyNeedTheBackground) {
    page.set(5, 3, 'a', 0x1E);
    page.set(6, 3, ' ', 0x17);  // other foreground, same background: no change
    page.set(7, 3, 'b', 0x1E);
    EXPECT_EQ(again(), "\x1b[3;5H\x1b[93m\x1b[44ma b\x1b[1d\r");
}

TEST_F(RenderDiff, CursorMovesHidesAndChangesShape) {
    Frame f = frame_of(page);
    f.cursor_column = 7;
    f.cursor_row = 9;
    f.cursor_style = 2;
    std::string out;
    terminal::render(caps, shown, f, out);
    EXPECT_EQ(out, "\x1b[9;7H\x1b[2 q");
    f.cursor_visible = false;
    out.clear();
    terminal::render(caps, shown, f, out);
    EXPECT_EQ(out, "\x1b[?25l");
    f.cursor_visible = true;
    out.clear();
    terminal::render(caps, shown, f, out);
    EXPECT_EQ(out, "\x1b[?12l\x1b[?25h");
}

// ---- the model: random pages, sizes and terminals --------------------------------

void replay(Caps caps, int cols, int rows, bool mono, int spare_row, unsigned seed) {
    std::mt19937 rng(seed);
    Model model(cols, rows, caps.bce);
    Shown shown;
    Page page;
    uint8_t border = 0;
    for (int step = 0; step < 60; ++step) {
        // A few rectangles of new text and colours, as windows and bars do.
        int changes = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < changes; ++k) {
            int c0 = 1 + static_cast<int>(rng() % 80), r0 = 1 + static_cast<int>(rng() % 25);
            int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 6);
            uint8_t attr = static_cast<uint8_t>(rng());
            for (int r = r0; r < r0 + h && r <= 25; ++r)
                for (int c = c0; c < c0 + w && c <= 80; ++c) {
                    uint8_t ch = (rng() % 3 == 0) ? ' ' : static_cast<uint8_t>(rng());
                    page.set(c, r, ch, (rng() % 8 == 0) ? static_cast<uint8_t>(rng()) : attr);
                }
        }
        if (rng() % 4 == 0) {
            // A list scrolled by one to three lines (a key, a wheel step): a
            // band of rows moves up or down.
            int first = 1 + static_cast<int>(rng() % 20);
            int last = std::min(25, first + 3 + static_cast<int>(rng() % 10));
            int lines = 1 + static_cast<int>(rng() % 3);
            bool up = rng() % 2 == 0;
            for (int k = 0; k <= last - first - lines; ++k) {
                int to = up ? first + k : last - k, from = up ? to + lines : to - lines;
                for (int c = 1; c <= 80; ++c) page.copy_cell(c, from, c, to);
            }
            for (int n = 0; n < lines; ++n) {
                int fresh = up ? last - n : first + n;
                for (int c = 1; c <= 80; ++c)
                    page.set(c, fresh, static_cast<uint8_t>('a' + rng() % 26), static_cast<uint8_t>(rng()));
            }
        }
        if (rng() % 10 == 0) border = static_cast<uint8_t>(rng() % 16);
        Frame f = frame_of(page, cols, rows);
        f.mono = mono;
        f.border = border;
        f.cursor_column = 1 + static_cast<int>(rng() % 80);
        f.cursor_row = 1 + static_cast<int>(rng() % 25);
        f.cursor_visible = rng() % 4 != 0;
        f.cursor_style = rng() % 2 ? 2 : 4;
        f.spare_row = spare_row;
        std::string out;
        terminal::render(caps, shown, f, out);
        model.feed(out);
        SCOPED_TRACE("step " + std::to_string(step));
        expect_screen(model, f, caps, shown.view_top);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(RenderScroll, AListMovedSendsTheNewLinesNotThePage) {
    struct Case {
        const char* name;
        int lines;              // rows 5-22 move this far; as many new lines come in
        size_t most_bytes;
        bool region_checked;    // whether the scroll region's setting is checked
    };
    const Case cases[] = {
        {"one line", 1, 200, true},
        // Three lines of 60 cells and the scroll: a repaint of the 15 rows
        // that moved would take over 900.
        {"three lines (a wheel step)", 3, 400, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Caps caps = terminal::xterm_caps();
        Page page;
        for (int r = 5; r <= 22; ++r)
            for (int c = 1; c <= 60; ++c) page.set(c, r, static_cast<uint8_t>('A' + (r * 7 + c) % 26), 0x1F);
        Shown shown;
        Model model(80, 25);
        std::string out;
        Frame f = frame_of(page);
        f.cursor_visible = false;
        terminal::render(caps, shown, f, out);
        model.feed(out);
        for (bool up : {true, false}) {
            SCOPED_TRACE(up ? "up" : "down");
            for (int k = 0; k <= 17 - tc.lines; ++k) {
                int to = up ? 5 + k : 22 - k, from = up ? to + tc.lines : to - tc.lines;
                for (int c = 1; c <= 80; ++c) page.copy_cell(c, from, c, to);
            }
            for (int n = 0; n < tc.lines; ++n)
                for (int c = 1; c <= 60; ++c)
                    page.set(c, up ? 22 - n : 5 + n, static_cast<uint8_t>('a' + (c + n) % 26), 0x1E);
            out.clear();
            terminal::render(caps, shown, f, out);
            model.feed(out);
            expect_screen(model, f, caps);
            if (tc.region_checked) {
                // The region is set for the first step and stays for the next.
                EXPECT_EQ(out.find("\x1b[5;22r") != std::string::npos, up);
                EXPECT_EQ(out.find(";22r") != std::string::npos, up);
            }
            EXPECT_LT(out.size(), tc.most_bytes) << "sent " << out.size() << " bytes";
        }
    }
}

// A reader's step: the text band scrolls one line, the new line comes in at
// the bottom in its own colour and a line counter above the band changes.
// The rows are sent in the order that moves the cursor least over a run of
// steps (the next step scrolls where this one did), and where the terminal
// can save its cursor, the counter is reached by a restore. A repaint in the
// middle (a program suspended and resumed) does not trust what the terminal
// saved before it.
TEST(RenderScroll, AReaderStepSendsLittleMoreThanItsLineAndCounter) {
    Caps saving = terminal::xterm_caps();
    Caps no_save = saving;
    no_save.sc.clear();
    no_save.rc.clear();
    struct Case {
        const char* name;
        Caps caps;
        bool repaint_midway;
        double most_overhead;  // bytes a step beside the text
    };
    // The scroll, the counter's digit and a move back to the band with its
    // colour: 12 bytes with the saved cursor; 16 with a move and a colour to
    // the counter as well.
    const Case cases[] = {
        {"saved cursor", saving, false, 13.5},
        {"saved cursor, repainted midway", saving, true, 13.5},
        {"no saved cursor", no_save, false, 18.0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Page page;
        Shown shown;
        Model model(80, 25);
        Frame f = frame_of(page);
        f.cursor_visible = false;
        auto line_text = [](int n) {
            // Prose and empty lines, as an article has them.
            return n % 3 == 2 ? std::string() : "Line " + std::to_string(n) + " of the article, with words in it.";
        };
        auto show = [&](int top) {
            for (int r = 12; r <= 22; ++r) {
                std::string t = line_text(top + r - 12);
                for (int c = 1; c <= 80; ++c)
                    page.set(c, r, c <= static_cast<int>(t.size()) ? static_cast<uint8_t>(t[c - 1]) : ' ', 0x0F);
            }
            std::string counter = std::to_string(top + 10);
            for (int i = 0; i < 3; ++i)
                page.set(44 + i, 10, i < static_cast<int>(counter.size()) ? static_cast<uint8_t>(counter[i]) : ' ',
                         0x07);
        };
        show(1);
        std::string out;
        terminal::render(tc.caps, shown, f, out);
        model.feed(out);
        size_t sent = 0, text = 0;
        std::string all;
        const int steps = 30;
        for (int top = 2; top < 2 + steps; ++top) {
            if (tc.repaint_midway && top == 2 + steps / 2) {
                terminal::invalidate(shown);
                model.saved = {};  // a terminal left and entered again keeps nothing
            }
            show(top);
            out.clear();
            terminal::render(tc.caps, shown, f, out);
            model.feed(out);
            expect_screen(model, f, tc.caps);
            if (::testing::Test::HasFatalFailure()) return;
            if (tc.repaint_midway && top == 2 + steps / 2) continue;  // the repaint is not a step
            sent += out.size();
            all += out;
            text += line_text(top + 10).size();
        }
        EXPECT_EQ(tc.caps.rc.empty(), all.find("\x1b" "8") == std::string::npos);
        double overhead = static_cast<double>(sent - text) / steps;
        EXPECT_LT(overhead, tc.most_overhead) << "sent " << sent << " bytes for " << text << " bytes of text";
    }
}

TEST(RenderModel, RandomChangesEndUpOnTheScreen) {
    Caps xterm = terminal::xterm_caps();
    Caps no_bce = xterm;  // as tmux: erasing does not paint the background
    no_bce.bce = false;
    Caps eight = xterm;
    eight.colors = 8;
    Caps no_wrap_wait = xterm;  // wraps at once: the region's last cell is never written
    no_wrap_wait.eat_newline = false;
    Caps no_erase = xterm;      // neither el nor ech nor a move to the right
    no_erase.el.clear();
    no_erase.ech.clear();
    no_erase.cuf.clear();
    struct Case {
        const char* name;
        Caps caps;
        int cols, rows;
        bool mono;
        int spare_row;
    };
    const Case cases[] = {
        {"xterm 80x25", xterm, 80, 25, false, 1},
        {"xterm 100x30 border", xterm, 100, 30, false, 1},
        {"no bce 80x25", no_bce, 80, 25, false, 1},
        {"no bce 97x40", no_bce, 97, 40, false, 1},
        {"no bce mono 80x25", no_bce, 80, 25, true, 1},
        {"8 colours 81x26", eight, 81, 26, false, 1},
        {"mono 120x25", xterm, 120, 25, true, 1},
        {"no wrap wait 80x25", no_wrap_wait, 80, 25, false, 1},
        {"no erase 80x25", no_erase, 80, 25, false, 1},
        {"viewport 80x24 row 1 spare", xterm, 80, 24, false, 1},
        {"viewport 80x24 row 25 spare", xterm, 80, 24, false, 25},
        {"viewport no bce 80x24", no_bce, 80, 24, false, 25},
        {"viewport no wrap wait 80x24", no_wrap_wait, 80, 24, false, 1},
        {"viewport mono 100x24 border", xterm, 100, 24, true, 1},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int run = 0; run < 3; ++run) replay(c.caps, c.cols, c.rows, c.mono, c.spare_row, seed++);
    }
}

TEST(RenderModel, SmallWindowShowsTheRequestThenThePageAgain) {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;
    page.set(1, 1, 'P', 0x1F);
    std::string out;
    terminal::render(caps, shown, frame_of(page, 30, 10), out);
    Model small(30, 10);
    small.feed(out);
    std::u32string row;
    for (int c = 1; c <= 30; ++c) row.push_back(small.at(c, 1).ch);
    EXPECT_EQ(row, U"Kérem, nagyítsa az ablakot leg");
    // Under it, how to leave from there.
    std::u32string hint;
    for (int c = 1; c <= 30; ++c) hint.push_back(small.at(c, 2).ch);
    EXPECT_EQ(hint, U"Kilépés: q vagy Ctrl+C        ");
    EXPECT_FALSE(small.cursor_visible);

    out.clear();
    terminal::render(caps, shown, frame_of(page, 30, 10), out);
    EXPECT_EQ(out, "") << "the request is not sent again while the size stays";

    out.clear();
    Frame f = frame_of(page, 80, 25);
    terminal::render(caps, shown, f, out);
    Model full(80, 25);
    full.feed(out);
    expect_screen(full, f, caps);
}

// ---- giving the terminal back -----------------------------------------------------

TEST(RenderLeave, NormalScreenPutsThePromptBelowTheContentAndKeepsThePage) {
    Caps caps = terminal::xterm_caps();
    const std::string common =
        "\x1b(B\x1b[m\x1b[0 q\x1b[?12l\x1b[?25h\x1b[?1006l\x1b[?1000l\x1b[?2004l\x1b[?1036l";
    struct Case {
        const char* name;
        int last_content_row;  // 0: blank page
        int cursor_row;
        int term_rows;
        std::string tail;
    };
    // Nothing is erased after the cursor placement: a page cleared to blue
    // stays blue below its message, as the farewell stays.
    const Case cases[] = {
        {"below the farewell", 3, 2, 25, "\x1b[4;1H"},
        {"cursor further down", 3, 10, 25, "\x1b[10;1H"},
        {"blank page", 0, 1, 25, "\x1b[1;1H"},
        {"message on row 1 of a blue page", 1, 2, 25, "\x1b[2;1H"},
        {"content to the bottom", 25, 25, 25, "\x1b[25;1H\r\n"},
        {"taller window", 25, 25, 40, "\x1b[26;1H"},
    };
    for (const Case& c : cases) {
        Shown shown;
        Page page;
        if (c.last_content_row > 0) page.set(5, c.last_content_row, 'x', 0x07);
        // Rows that are only coloured do not count as content.
        for (int r = c.last_content_row + 1; r <= 25; ++r) page.set(1, r, ' ', 0x17);
        std::string ignored;
        terminal::render(caps, shown, frame_of(page, 80, c.term_rows), ignored);
        EXPECT_EQ(terminal::leave_sequence(caps, shown, false, c.cursor_row), common + c.tail) << c.name;
        EXPECT_EQ(terminal::leave_sequence(caps, shown, true, c.cursor_row), common + "\x1b[?1049l") << c.name;
    }
}

// magreader's failure screen: the page cleared to white on blue, the message
// on row 1. After the exit sequence every row of the page is still blue,
// and the cursor waits on row 2 for the shell, so the message stays on a
// 25-row window.
TEST(RenderLeave, FailureScreenStaysBlueAfterTheExit) {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) page.set(c, r, ' ', 0x1F);
    const std::string message = "Tul hosszu a szoveg !";
    for (size_t i = 0; i < message.size(); ++i) page.set(1 + static_cast<int>(i), 1, message[i], 0x1F);
    Frame f = frame_of(page);
    f.cursor_visible = false;
    f.cursor_row = 2;
    std::string out;
    terminal::render(caps, shown, f, out);
    out += terminal::leave_sequence(caps, shown, false, 2);
    Model m(80, 25);
    m.feed(out);
    EXPECT_EQ(m.at(1, 1).ch, U'T');
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(m.at(c, r).sgr.bg, terminal::ansi_color(1)) << c << "," << r;
    EXPECT_EQ(m.y + 1, 2);
    EXPECT_EQ(m.x + 1, 1);
    EXPECT_TRUE(m.cursor_visible);
    EXPECT_EQ(m.sgr, Style{}) << "the shell writes in its own colours";
}

// A terminal without an alternate screen (the Linux console: terminfo has
// no smcup): the exit leaves the screen cleared in the terminal's own
// colours with the cursor at the top left, not the page with the cursor
// wherever the program had it.
TEST(RenderLeave, WithoutAnAlternateScreenTheScreenIsClearedAndTheCursorHome) {
    Caps xterm_without = terminal::xterm_caps();
    xterm_without.smcup.clear();
    xterm_without.rmcup.clear();
    Caps no_clear = xterm_without;
    no_clear.clear.clear();
    struct Case {
        const char* name;
        Caps caps;
    };
    std::vector<Case> cases = {{"xterm strings without smcup", xterm_without},
                               {"nor clear", no_clear}};
    // The Linux console's own entry, from terminfo.
    const char* saved = std::getenv("TERM");
    std::string saved_term = saved ? saved : "";
    setenv("TERM", "linux", 1);
    Caps linux_caps = terminal::load_caps();
    if (saved) setenv("TERM", saved_term.c_str(), 1);
    else unsetenv("TERM");
    EXPECT_TRUE(linux_caps.smcup.empty()) << "terminfo's linux entry has an alternate screen";
    EXPECT_EQ(linux_caps.colors, 8) << "no terminfo entry for linux: install ncurses-base";
    if (linux_caps.colors == 8) cases.push_back({"TERM=linux", linux_caps});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shown shown;
        Page page;
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) page.set(col, r, 'k', 0x1E);
        Frame f = frame_of(page);
        f.cursor_column = 80;
        f.cursor_row = 25;
        std::string out;
        terminal::render(c.caps, shown, f, out);
        std::string leave = terminal::leave_sequence(c.caps, shown, true, 25);
        // The crash sequence cannot know whether a scroll region is set and
        // always puts it back; apart from that it is the leave sequence.
        std::string crash = terminal::crash_sequence(c.caps, true, 25);
        std::string region = terminal::tparam(c.caps.csr, 0, 24);
        size_t at = crash.find(region);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(crash.erase(at, region.size()), leave);
        if (c.caps.cup.find("%i") == std::string::npos) continue;  // the model speaks xterm only
        // The Linux console's sgr0 ends with SI (shift in): not a byte the model knows.
        std::string plain;
        for (char ch : out + leave)
            if (ch != '\x0f') plain.push_back(ch);
        Model m(80, 25);
        m.feed(plain);
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) {
                ASSERT_EQ(m.at(col, r).ch, U' ') << col << "," << r;
                ASSERT_EQ(m.at(col, r).sgr, Style{}) << col << "," << r;
            }
        EXPECT_EQ(m.x, 0);
        EXPECT_EQ(m.y, 0);
        EXPECT_EQ(m.sgr, Style{});
    }
}

// A program that ends while the window is too small leaves a clean screen
// (the request to enlarge is of no use to the shell).
TEST(RenderLeave, EndingInASmallWindowClearsTheRequest) {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;
    std::string out;
    terminal::render(caps, shown, frame_of(page, 40, 10), out);
    out += terminal::leave_sequence(caps, shown, false, 1);
    Model m(40, 10);
    m.feed(out);
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 40; ++c) ASSERT_EQ(m.at(c, r).ch, U' ') << c << "," << r;
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 0);
}

}  // namespace

// The renderer in windows of other sizes than the page (the viewport of a
// window one row short, the request of a smaller one, the border of a larger
// one), its erasing of blank runs with and without bce, the scroll region
// it keeps between steps, and a frame whose cursor lies outside the page.
#include <gtest/gtest.h>

#include <string>

#include "console/terminal/terminal_render.h"
#include "tests/terminal/render_model.h"

namespace {

using namespace render_model;

// A page whose every row says which row it is, so the model shows which
// page rows are in view.
Page numbered_page() {
    Page p;
    for (int r = 1; r <= 25; ++r) {
        std::string text = "row " + std::to_string(r);
        for (size_t i = 0; i < text.size(); ++i)
            p.set(3 + static_cast<int>(i), r, static_cast<uint8_t>(text[i]), 0x1E);
    }
    return p;
}

std::string model_row(Model& m, int row) {
    std::string s;
    for (int c = 1; c <= 10 && c <= m.cols; ++c) {
        char32_t ch = m.at(c, row).ch;
        s.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct Screen {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page = numbered_page();
    Model model;
    Frame f;
    std::string out;

    Screen(int cols, int rows, int spare_row) : model(cols, rows), f(frame_of(page, cols, rows)) {
        f.spare_row = spare_row;
        f.cursor_visible = false;
        step();
    }
    // Renders the page as it is now into the model; returns the bytes sent.
    size_t step() {
        out.clear();
        terminal::render(caps, shown, f, out);
        model.feed(out);
        return out.size();
    }
};

TEST(RenderWindowSizes, WhatEachWindowShows) {
    struct Case {
        int cols, rows, spare_row;
        const char* first_row;  // the model's first and last row of text
        const char* last_row;
        bool request;           // the request to enlarge the window
    };
    const Case cases[] = {
        {80, 25, 1, "  row 1", "  row 25", false},
        {80, 24, 1, "  row 2", "  row 25", false},  // korvalis: the title row waits
        {80, 24, 25, "  row 1", "  row 24", false}, // magreader: its empty last row waits
        {79, 24, 1, "Kérem, na", "", true},
        {80, 23, 25, "Kérem, na", "", true},
        {120, 40, 1, "  row 1", "", false},         // row 40 is border
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " spare " + std::to_string(c.spare_row));
        Screen s(c.cols, c.rows, c.spare_row);
        if (c.request) {
            std::u32string row;
            for (int col = 1; col <= 9; ++col) row.push_back(s.model.at(col, 1).ch);
            EXPECT_EQ(row, U"Kérem, na");
            continue;
        }
        EXPECT_EQ(model_row(s.model, 1), c.first_row);
        EXPECT_EQ(model_row(s.model, c.rows), c.last_row);
        expect_screen(s.model, s.f, s.caps, s.shown.view_top);
        if (c.rows > 25) {
            EXPECT_EQ(model_row(s.model, 25), "  row 25");
        }
    }
}

TEST(RenderViewport, HiddenRowComesIntoViewWhenItChangesThenGoesBack) {
    for (int spare : {1, 25}) {
        SCOPED_TRACE("spare row " + std::to_string(spare));
        int other = spare == 1 ? 25 : 1;
        Screen s(80, 24, spare);
        EXPECT_EQ(s.shown.view_top, spare == 1 ? 2 : 1);

        // A change on the hidden row: the terminal scrolls one line and the
        // row is sent; the rows that were in view are not sent again.
        s.page.set(20, spare, 'X', 0x4F);
        size_t bytes = s.step();
        EXPECT_EQ(s.shown.view_top, spare == 1 ? 1 : 2);
        expect_screen(s.model, s.f, s.caps, s.shown.view_top);
        EXPECT_LT(bytes, 60u) << "sent " << bytes;

        // Changes elsewhere keep the view.
        s.page.set(40, 12, 'Y', 0x1E);
        s.step();
        EXPECT_EQ(s.shown.view_top, spare == 1 ? 1 : 2);

        // A change on the row that went out of view brings it back.
        s.page.set(30, other, 'Z', 0x1E);
        bytes = s.step();
        EXPECT_EQ(s.shown.view_top, spare == 1 ? 2 : 1);
        expect_screen(s.model, s.f, s.caps, s.shown.view_top);
        EXPECT_LT(bytes, 60u) << "sent " << bytes;
    }
}

TEST(RenderViewport, CursorOnTheHiddenRowBringsItIntoView) {
    Screen s(80, 24, 1);
    s.f.cursor_visible = true;
    s.f.cursor_column = 5;
    s.f.cursor_row = 1;
    s.step();
    EXPECT_EQ(s.shown.view_top, 1);
    expect_screen(s.model, s.f, s.caps, 1);
    s.f.cursor_row = 25;
    s.step();
    EXPECT_EQ(s.shown.view_top, 2);
    expect_screen(s.model, s.f, s.caps, 2);
    // An invisible cursor does not move the view.
    s.f.cursor_visible = false;
    s.f.cursor_row = 1;
    s.step();
    EXPECT_EQ(s.shown.view_top, 2);
}

TEST(RenderViewport, LeavingPutsThePromptBelowWhatTheViewShows) {
    Screen s(80, 24, 1);  // page rows 2-25 on terminal rows 1-24
    s.page = Page();
    s.page.set(1, 3, 'x', 0x07);
    s.step();
    std::string leave = terminal::leave_sequence(s.caps, s.shown, false, 1);
    EXPECT_NE(leave.find("\x1b[3;1H"), std::string::npos) << "page row 4 is terminal row 3";
}

// ---- erasing instead of writing blanks ------------------------------------------

TEST(RenderErase, BlankRunsAreErasedWhereTheTerminalErasesInTheirColour) {
    struct Case {
        const char* name;
        bool bce;
        uint8_t attr;        // the row's colour
        bool mono;
        std::string expect;  // what the tail of the row becomes
    };
    const Case cases[] = {
        {"bce, blue", true, 0x1F, false, "\x1b[K"},
        {"no bce, blue: blanks", false, 0x1F, false, "\x1b[97m\x1b[44m" + std::string(60, ' ')},
        {"no bce, default colours", false, 0x07, true, "\x1b[K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Caps caps = terminal::xterm_caps();
        caps.bce = c.bce;
        Shown shown;
        Page page;
        for (int col = 1; col <= 80; ++col) page.set(col, 7, static_cast<uint8_t>('a' + col % 26), c.attr);
        Frame f = frame_of(page);
        f.mono = c.mono;
        f.cursor_visible = false;
        Model model(80, 25, c.bce);
        model.feed(render(caps, shown, f));
        for (int col = 21; col <= 80; ++col) page.set(col, 7, ' ', c.attr);
        std::string out = render(caps, shown, f);
        model.feed(out);
        expect_screen(model, f, caps);
        EXPECT_EQ(out, "\x1b[7;21H" + c.expect);
    }
}

TEST(RenderErase, InnerRunIsErasedWithEchWhenThatIsShorter) {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;
    for (int col = 1; col <= 80; ++col) page.set(col, 4, 'x', 0x1F);
    Frame f = frame_of(page);
    f.cursor_visible = false;
    Model model(80, 25);
    model.feed(render(caps, shown, f));
    for (int col = 11; col <= 40; ++col) page.set(col, 4, ' ', 0x1F);  // 30 blanks, text after them
    page.set(50, 4, 'y', 0x1F);
    std::string out = render(caps, shown, f);
    model.feed(out);
    expect_screen(model, f, caps);
    EXPECT_EQ(out, "\x1b[4;11H\x1b[30X\x1b[39Cy");
    // Three blanks: writing them is shorter.
    page.set(60, 4, ' ', 0x1F);
    page.set(61, 4, ' ', 0x1F);
    page.set(62, 4, ' ', 0x1F);
    out = render(caps, shown, f);
    EXPECT_EQ(out, "\x1b[9C   ");
}

TEST(RenderErase, FirstPageOfBlanksIsAClearInItsColour) {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) page.set(c, r, ' ', 0x17);
    page.set(10, 10, 'A', 0x1E);
    Frame f = frame_of(page);
    f.cursor_visible = false;
    Model model(80, 25);
    std::string out = render(caps, shown, f);
    model.feed(out);
    expect_screen(model, f, caps);
    EXPECT_LT(out.size(), 60u) << "sent " << out.size();
    caps.bce = false;  // without bce every blue blank is written
    Shown fresh;
    Model plain(80, 25, false);
    out = render(caps, fresh, f);
    plain.feed(out);
    expect_screen(plain, f, caps);
    EXPECT_GT(out.size(), 2000u);
}

// ---- the scroll region ---------------------------------------------------------------

TEST(RenderRegion, StaysSetBetweenStepsAndGoesBackAtTheEnd) {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Page page;
    for (int r = 12; r <= 22; ++r)
        for (int c = 1; c <= 40; ++c) page.set(c, r, static_cast<uint8_t>('A' + (r * 3 + c) % 26), 0x1F);
    Frame f = frame_of(page);
    f.cursor_visible = false;
    Model model(80, 25);
    model.feed(render(caps, shown, f));
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (int r = 12; r < 22; ++r)
            for (int c = 1; c <= 80; ++c) page.copy_cell(c, r + 1, c, r);
        for (int c = 1; c <= 80; ++c) page.set(c, 22, c <= 30 ? static_cast<uint8_t>('a' + step) : ' ', 0x1F);
        std::string out = render(caps, shown, f);
        model.feed(out);
        expect_screen(model, f, caps);
        EXPECT_EQ(out.find("\x1b[12;22r") != std::string::npos, step == 0);
        EXPECT_LT(out.size(), 60u) << "sent " << out.size();
        EXPECT_EQ(shown.region_top, 12);
        EXPECT_EQ(shown.region_bottom, 22);
    }
    for (bool alternate : {true, false}) {
        std::string leave = terminal::leave_sequence(caps, shown, alternate, 1);
        EXPECT_NE(leave.find("\x1b[1;25r"), std::string::npos) << "alternate " << alternate;
    }
    EXPECT_NE(terminal::crash_sequence(caps, false, 25).find("\x1b[1;25r"), std::string::npos);
}

// ---- a frame the renderer cannot trust ------------------------------------------------

TEST(RenderFrame, CursorOutsideThePageIsDrawnAtItsNearestCell) {
    struct Case {
        int column, row, want_column, want_row;
    };
    const Case cases[] = {
        {200, 99, 80, 25}, {0, 0, 1, 1}, {-5, 12, 1, 12}, {81, 26, 80, 25}, {40, -1000000, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        Caps caps = terminal::xterm_caps();
        Shown shown;
        Page page;
        Frame f = frame_of(page);
        Model model(80, 25);
        model.feed(render(caps, shown, f));
        f.cursor_column = c.column;
        f.cursor_row = c.row;
        model.feed(render(caps, shown, f));
        EXPECT_EQ(model.x + 1, c.want_column);
        EXPECT_EQ(model.y + 1, c.want_row);
    }
}

}  // namespace

// The programs' own screens in a window of 80x24: every page the program
// presents goes through the terminal renderer into the model terminal, which
// must show the page through the viewport, with the row each program spares
// hidden while nothing happens there, and never more than a one-line scroll
// to bring an edge row into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless/headless.h"
#include "console/terminal/terminal_render.h"
#include "console/screen/video.h"
#include "scenario/korvalis_shell_fixture.h"
#include "scenario/magreader_fixture.h"
#include "tests/terminal/render_model.h"

namespace {

using namespace render_model;

// Renders every present of the headless console into a model of 80x24.
struct ViewportTerminal {
    Caps caps = terminal::xterm_caps();
    Shown shown;
    Model model{80, 24};
    Frame last;
    int spare_row;
    int presents = 0;
    int view_switches = 0;

    explicit ViewportTerminal(int spare) : spare_row(spare) {
        headless::on_present([this] { present(); });
    }
    ~ViewportTerminal() { headless::on_present(nullptr); }

    void present() {
        Frame f;
        f.page = console::video_memory;
        f.mono = console::video_mode() == console::mode_mono;
        f.cursor_column = console::cursor_column();
        f.cursor_row = console::cursor_row();
        f.cursor_visible = console::cursor_visible();
        f.term_columns = 80;
        f.term_rows = 24;
        f.spare_row = spare_row;
        int before = shown.view_top;
        std::string out;
        terminal::render(caps, shown, f, out);
        model.feed(out);
        if (presents > 0 && shown.view_top != before) ++view_switches;
        ++presents;
        last = f;
        SCOPED_TRACE("present " + std::to_string(presents));
        expect_screen(model, f, caps, shown.view_top);
    }

    // The model's row as text (UTF-8).
    std::string row(int r) {
        std::u32string s;
        for (int c = 1; c <= 80; ++c) s.push_back(model.at(c, r).ch);
        std::string out;
        for (char32_t ch : s) console::append_utf8(out, ch);
        return out;
    }
};

class KorvalisViewport : public shell_test::ShellTest {};

TEST_F(KorvalisViewport, TitleInformationAndMainScreenHideOnlyTheTitleRow) {
    struct Case {
        const char* name;
        std::vector<headless::ScriptKey> keys;
        int row;               // a row of the 24-row window
        const char* contains;  // ... and what it shows
        int other_row;
        const char* other;
    };
    const Case cases[] = {
        {"title", {}, 8, "K O R V A L I S", 23, "Nyomj le egy tetszöleges gombot!"},
        {"information", {key(' '), ext(59)}, 4, "T á j é k o z t a t ó", 24,
         "Ha elolvastad nyomj le egy tetszöleges gombot!"},
        {"main screen", {key(' '), ext(59), key(' ')}, 1, "Start", 23, "Adatbázis létrehozása"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine(false);
        ViewportTerminal term(1);
        for (const headless::ScriptKey& k : c.keys) headless::push(k);
        run();
        term.present();  // as the terminal does at the wait the script ended in
        ASSERT_GT(term.presents, 1);
        EXPECT_EQ(term.shown.view_top, 2);
        EXPECT_EQ(term.view_switches, 0) << "the title row does not change after the start";
        EXPECT_NE(term.row(c.row).find(c.contains), std::string::npos) << term.row(c.row);
        EXPECT_NE(term.row(c.other_row).find(c.other), std::string::npos) << term.row(c.other_row);
    }
}

class MagreaderViewport : public MagreaderFixture {};

TEST_F(MagreaderViewport, MenuAndArticleKeepTheirEmptyLastRowHidden) {
    write_file("pc1", numbered_lines(30));
    ViewportTerminal term(25);
    headless::push({headless::ext(80), headless::ext(72), headless::key(13)});  // down, up, Enter
    headless::push({headless::ext(80), headless::ext(80), headless::ext(81)});  // scroll, a page
    run_reader();
    term.present();
    EXPECT_EQ(term.shown.view_top, 1);
    EXPECT_EQ(term.view_switches, 0);
    EXPECT_NE(term.row(3).find("Vombix Kremol News #01"), std::string::npos) << term.row(3);
    EXPECT_EQ(term.row(12).substr(0, 6), "sor 13");
    EXPECT_EQ(term.row(22).substr(0, 6), "sor 23");
}

}  // namespace

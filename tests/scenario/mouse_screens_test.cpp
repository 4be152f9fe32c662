// A click or a wheel step gives the same screen (and the same sounds and
// files) as the keys it stands for, one case per kind of screen.
#include <string>
#include <vector>

#include "console/headless/headless.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/settings.h"
#include "tests/scenario/korvalis_shell_fixture.h"
#include "tests/scenario/magreader_fixture.h"

using headless::click_at;
using headless::ScriptKey;

namespace {

struct ShellRun {
    std::string screen;
    shell_test::ToneList tones;
    bool error_sound = false;
};

ShellRun korvalis_after(const std::vector<ScriptKey>& script) {
    fresh_shell_machine(false);
    for (const ScriptKey& k : script) headless::push(k);
    try {
        program_main();
    } catch (const headless::ScriptEnded&) {
    }
    ShellRun r;
    r.screen = headless::screen_utf8();
    for (const headless::Tone& t : headless::tones()) r.tones.emplace_back(t.freq_hz, t.ms);
    r.error_sound = Settings::error_sound;
    release_save_slots();
    return r;
}

}  // namespace

TEST(MouseScreens, APullDownEntryByClicksIsItsLetterArrowsAndEnter) {
    compute_menu_columns();
    const int opciok = MenuState::columns[6];
    const int entry_column = PullDownGeometry::boxes[6].left + 2;
    // Opciók, entry 2 (error sounds) switched off, back in the bar with Esc.
    ShellRun keys = korvalis_after({headless::key(' '), headless::key('o'), headless::ext(console::scan::down),
                               headless::key(console::ascii::enter)});
    ShellRun clicks = korvalis_after({click_at(40, 20), click_at(opciok + 1, 2), click_at(entry_column, 3 + 2)});
    EXPECT_FALSE(keys.error_sound);
    EXPECT_EQ(clicks.error_sound, keys.error_sound);
    EXPECT_EQ(clicks.screen, keys.screen);
    EXPECT_EQ(clicks.tones, keys.tones);
    // A click beside the open pull-down is Esc; the right button is Esc.
    ShellRun esc = korvalis_after({headless::key(' '), headless::key('o'), headless::key(console::ascii::esc)});
    EXPECT_EQ(korvalis_after({headless::key(' '), headless::key('o'), click_at(10, 15)}).screen, esc.screen);
    EXPECT_EQ(korvalis_after({headless::key(' '), headless::key('o'), headless::right_click_at(60, 5)}).screen,
              esc.screen);
    // The wheel moves the bar, not past the first entry.
    const ScriptKey down = headless::ext(console::scan::down), up = headless::ext(console::scan::up);
    const ShellRun moved = korvalis_after({headless::key(' '), headless::key('o'), down, down, up});
    EXPECT_EQ(korvalis_after({headless::key(' '), headless::key('o'), headless::wheel(true, 60, 5),
                              headless::wheel(false, 60, 5), headless::wheel(false, 60, 5),
                              headless::wheel(true, 60, 5)})
                  .screen,
              moved.screen);
}

class MouseReader : public MagreaderFixture {};

TEST_F(MouseReader, AClickOpensAnArticleAndTheWheelScrollsThreeLines) {
    for (int i = 1; i <= 8; ++i) write_file("pc" + std::to_string(i), numbered_lines(40));
    auto after = [](std::initializer_list<ScriptKey> script) {
        headless::reset();
        magreader::LineStore::clear();
        headless::push(script);
        run_reader();
        return snapshot();
    };
    const ScriptKey down = headless::ext(console::scan::down);
    const std::string by_keys = after({down, down, headless::key(console::ascii::enter), down, down, down});
    const std::string by_mouse = after({click_at(30, 8), headless::wheel(false, 40, 15)});
    EXPECT_EQ(by_mouse, by_keys) << "first difference at " << first_difference(by_mouse, by_keys);
    // The right button leaves the article as Space does.
    const std::string menu_keys = after({down, headless::key(console::ascii::enter), headless::key(' ')});
    const std::string menu_mouse = after({click_at(30, 7), headless::right_click_at(40, 15)});
    EXPECT_EQ(menu_mouse, menu_keys) << "first difference at " << first_difference(menu_mouse, menu_keys);
    // A click beside the menu's entries does nothing.
    EXPECT_EQ(after({click_at(5, 8)}), after({}));
    // The wheel moves the menu's bar as the arrows do.
    const std::string wheel_keys =
        after({down, down, headless::ext(console::scan::up), headless::key(console::ascii::enter)});
    const std::string by_wheel = after({headless::wheel(false, 40, 20), headless::wheel(false, 40, 20),
                                        headless::wheel(true, 40, 20), headless::key(console::ascii::enter)});
    EXPECT_EQ(by_wheel, wheel_keys) << "first difference at " << first_difference(by_wheel, wheel_keys);
}

TEST(MouseScreens, AKeyNameInTheHintRowIsThatKey) {
    compute_menu_columns();
    const ScriptKey title = click_at(40, 20);
    // Row 25 under the bar: "←,→ - fömenüváltás, ENTER - kiválasztás, vagy
    // S, F, T, L, M, O, B - a fömenük."; under a pull-down: "↑,↓ -
    // almenüpontok, ENTER - kiválasztás, ←,→ - almenüváltás, ESC - FÖMENÜ."
    struct Case {
        const char* name;
        std::vector<ScriptKey> clicks, keys;
    };
    const ScriptKey down = headless::ext(console::scan::down), right = headless::ext(console::scan::right);
    const Case cases[] = {
        {"→ under the bar", {title, click_at(3, 25)}, {headless::key(' '), right}},
        {"the O of the menu letters", {title, click_at(62, 25)}, {headless::key(' '), headless::key('o')}},
        {"↓ and ENTER under a pull-down",
         {title, click_at(62, 25), click_at(3, 25), click_at(23, 25)},
         {headless::key(' '), headless::key('o'), down, headless::key(console::ascii::enter)}},
        {"ESC under a pull-down", {title, click_at(62, 25), click_at(63, 25)},
         {headless::key(' '), headless::key('o'), headless::key(console::ascii::esc)}},
        {"the words between the names: nothing", {title, click_at(62, 25), click_at(10, 25)},
         {headless::key(' '), headless::key('o')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShellRun keys = korvalis_after(c.keys);
        const ShellRun clicks = korvalis_after(c.clicks);
        EXPECT_EQ(clicks.screen, keys.screen);
        EXPECT_EQ(clicks.tones, keys.tones);
        EXPECT_EQ(clicks.error_sound, keys.error_sound);
    }
}

TEST(MouseScreens, ADoubleClickOnAnEntryLeavesTheWindowItOpened) {
    compute_menu_columns();
    const int opciok = MenuState::columns[6];
    const int entry_column = PullDownGeometry::boxes[6].left + 2;
    const ScriptKey down = headless::ext(console::scan::down);
    // Opciók, Keretszín állítás (entry 5, row 8): its window opens on rows
    // 9 to 11 and waits; the second click of the double click lands beside it.
    const ShellRun keys = korvalis_after({headless::key(' '), headless::key('o'), down, down, down, down,
                                          headless::key(console::ascii::enter)});
    const ShellRun clicks = korvalis_after(
        {click_at(40, 20), click_at(opciok + 1, 2), click_at(entry_column, 8), click_at(entry_column, 8)});
    EXPECT_EQ(clicks.screen, keys.screen);
    EXPECT_EQ(clicks.tones, keys.tones);
    // Two clicks far enough apart are two clicks: the second closes it.
    const ShellRun closed = korvalis_after({headless::key(' '), headless::key('o'), down, down, down, down,
                                            headless::key(console::ascii::enter), headless::key(console::ascii::esc)});
    const ShellRun slow = korvalis_after({click_at(40, 20), click_at(opciok + 1, 2), click_at(entry_column, 8),
                                          headless::after(800, click_at(entry_column, 8))});
    EXPECT_EQ(slow.screen, closed.screen);
}

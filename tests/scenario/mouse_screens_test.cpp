// A click or a wheel step gives the same screen (and the same sounds and
// files) as the keys it stands for, one case per kind of screen.
#include <string>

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

ShellRun korvalis_after(std::initializer_list<ScriptKey> script) {
    fresh_shell_machine(false);
    headless::push(script);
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
}

// The Opciók menu: the state words and their toggles, and the border and
// cursor dialogs at their limits.
#include "korvalis_shell_fixture.h"

namespace shell_test {
namespace {

using ShellOptions = ShellTest;

TEST_F(ShellOptions, StateWordsAtStartUpAndAfterEachToggle) {
    dismiss_title();
    keys({key('o')});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(4, 54, 15), "Hang         KI");
    EXPECT_EQ(row(5, 54, 15), "Hibahang     BE");
    EXPECT_EQ(row(6, 54, 15), "Snow check   KI");
    EXPECT_EQ(row(7, 54, 16), "Lista képernyöre");
    EXPECT_EQ(row(4, 67, 2), "KI") << "the word starts at the 14th character";

    fresh_machine(false);
    dismiss_title();
    keys({key('o'), key(enter), ext(down), key(enter), ext(down), key(enter), ext(down),
          key(enter)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(4, 54, 15), "Hang         BE");
    EXPECT_EQ(row(5, 54, 15), "Hibahang     KI");
    EXPECT_EQ(row(6, 54, 15), "Snow check   BE");
    EXPECT_EQ(row(7, 54, 16), "Lista nyomtatóra");
    EXPECT_TRUE(Settings::key_sound);
    EXPECT_FALSE(Settings::error_sound);
    EXPECT_TRUE(Settings::snow_check);
    EXPECT_TRUE(Settings::list_to_printer);
    EXPECT_TRUE(attrs_are(53, 7, 21, 0x4E)) << "the chosen entry stays highlighted";
    EXPECT_TRUE(attrs_are(53, 4, 21, 0x07));

    // Closed and opened again, the words come from the settings.
    fresh_machine(false);
    dismiss_title();
    keys({key('o'), ext(down), ext(down), ext(down), key(enter), key(esc), key(enter)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(row(7, 54, 16), "Lista nyomtatóra");
    EXPECT_EQ(row(4, 54, 15), "Hang         KI");
}

TEST_F(ShellOptions, TogglingTheKeySoundOnClicksAndOffIsSilent) {
    dismiss_title();
    keys({key('o'), key(enter), key(enter)});
    EXPECT_FALSE(run().ended);
    // On: the 700 Hz choice is still silent, the 500 Hz click after the
    // change is heard. Off: the choice is heard, the click after is not.
    std::vector<std::pair<int, uint32_t>> heard;
    for (const headless::Tone& t : headless::tones()) heard.emplace_back(t.freq_hz, t.ms);
    EXPECT_EQ(heard, (ToneList{{500, 20}, {700, 30}}));
    EXPECT_FALSE(Settings::key_sound);
}

TEST_F(ShellOptions, BorderDialogStopsAtZeroAndSevenAndKeepsTheValue) {
    dismiss_title();
    keys({key('o'), key(enter)});  // sound on, Opciók stays open
    keys({ext(down), ext(down), ext(down), ext(down), key(enter)});
    keys({ext(down)});  // at 0: nothing
    for (int i = 0; i < 7; ++i) keys({ext(up)});
    keys({key('H')});  // the plain letter H is Up by its code; at 7: nothing
    keys({ext(down), key('P'), ext(up)});
    EXPECT_FALSE(run().ended);
    ToneList want = {{300, 20}, {300, 20}, {300, 20}, {300, 20}, {700, 30}};
    for (int i = 0; i < 7 + 3; ++i) want.push_back({500, 10});
    EXPECT_EQ(tones_after_sound_on(), want);
    EXPECT_EQ(Settings::border_color, 6);
    EXPECT_EQ(console::border_color(), 6);
    EXPECT_EQ(row(10, 55, 17), "Keretszin állitás");
    EXPECT_EQ(row(9, 53, 21), "╒═══════════════════╕");
    EXPECT_EQ(text_of_row(24), "A képernyökeret színének beállítása (Hercules kártyán nem müködik!).");
    EXPECT_EQ(text_of_row(25), "Nyilak fel,le - szinállítás, Enter, Esc - befejezés");

    fresh_machine(false);
    dismiss_title();
    keys({key('o'), ext(up), ext(up), key(enter), ext(up), ext(up), key(esc)});
    EXPECT_FALSE(run().ended);
    EXPECT_EQ(console::border_color(), 2) << "Esc keeps the colour reached";
    EXPECT_EQ(row(8, 54, 17), "Keretszín állítás") << "the dialog is gone";
    EXPECT_EQ(row(9, 54, 19), "Kurzorméret állítás");
    EXPECT_EQ(row(10, 52, 23), "╙─────────────────────╜");
    EXPECT_TRUE(attrs_are(53, 8, 21, 0x4E)) << "the entry is highlighted again";
    EXPECT_EQ(HelpState::mode, 2);
}

TEST_F(ShellOptions, CursorDialogStopsAtOneScanLineAndAtLineZero) {
    // The headless cursor is lines 6-7: start line 6 of end line 7.
    dismiss_title();
    keys({key('o'), key(enter), ext(up), key(enter)});
    keys({ext(down), ext(down)});  // 6 -> 7, then nothing
    for (int i = 0; i < 8; ++i) keys({ext(up)});  // 7 -> 0, then nothing
    EXPECT_FALSE(run().ended);
    ToneList want = {{300, 20}, {700, 30}, {500, 10}};
    for (int i = 0; i < 7; ++i) want.push_back({500, 10});
    EXPECT_EQ(tones_after_sound_on(), want);
    EXPECT_EQ(Settings::cursor_size, 0);
    EXPECT_EQ(console::cursor_start_line(), 0);
    EXPECT_EQ(console::cursor_end_line(), 7);
    EXPECT_TRUE(console::cursor_visible());
    EXPECT_EQ(console::cursor_column(), 67) << "right after \"Kurzor: \"";
    EXPECT_EQ(console::cursor_row(), 11);
    EXPECT_EQ(row(11, 59, 7), "Kurzor:");
    EXPECT_EQ(text_of_row(24), "A kurzor méretének beállítása.");

    // Esc keeps the size; the cursor hides again and, after the exit, comes
    // back with that size.
    fresh_machine(false);
    dismiss_title();
    keys({key('o'), ext(up), key(enter), ext(down), key(esc)});
    keys({key(esc), key(esc), ext(down), key(enter)});  // close Opciók, Befejezés, Igen
    Outcome out = run();
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(Settings::cursor_size, 7);
    EXPECT_EQ(console::cursor_start_line(), 7);
    EXPECT_TRUE(console::cursor_visible());
}

}  // namespace
}  // namespace shell_test

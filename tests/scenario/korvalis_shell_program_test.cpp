// Start-up and exit: leaving through Befejezés, the user's screen and cursor
// given back, and the refusals when memory is short.
#include "korvalis_shell_fixture.h"

namespace shell_test {
namespace {

using ShellProgram = ShellTest;

// Something the user had on the screen before the start.
std::string paint_user_screen() {
    // Fills all 25×80 cells with letters that vary by column and row, and gives odd rows attribute
    // 0x27 and even rows 0x07. For example, column 1 of row 1 gets (3 + 1) % 26 = 4, which is 'e',
    // with attribute 0x27. The cursor is left at column 5, row 17, and the raw video memory is
    // returned so that a later page() can be compared with it byte for byte.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            console::set_cell(c, r, static_cast<uint8_t>('a' + (c * 3 + r) % 26),
                              static_cast<uint8_t>(0x07 + (r % 2) * 0x20));
    console::set_cursor_position(5, 17);
    return std::string(reinterpret_cast<const char*>(console::video_memory), console::video_size);
}

// Takes the same raw snapshot as paint_user_screen, so == compares every character and attribute
// byte.
std::string page() {
    return std::string(reinterpret_cast<const char*>(console::video_memory), console::video_size);
}

// Nem is the first Befejezés entry, so Enter alone chooses it. Menu 7 stays selected on the bar
// and its pull-down area shows the pattern again.
TEST_F(ShellProgram, BefejezesNemReturnsToTheBarWithBefejezesSelected) {
    dismiss_title();
    keys({key('b'), key(enter)});
    EXPECT_FALSE(run().ended);
    EXPECT_FALSE(MenuState::quit);
    EXPECT_TRUE(MenuState::bar_active);
    EXPECT_EQ(MenuState::menu, 7);
    EXPECT_TRUE(attrs_are(71, 2, 9, 0x4F));
    EXPECT_EQ(text_of_row(24), "Kilépés a rendszerböl.");
    EXPECT_EQ(row(4, 71, 9), "▒▒▒▒▒▒▒▒▒");
}

TEST_F(ShellProgram, BefejezesIgenEndsWithTheUsersScreenAndCursorBack) {
    struct Case {
        const char* name;
        std::vector<headless::ScriptKey> leave;
    } cases[] = {
        {"Esc", {key(esc), ext(down), key(enter)}},
        {"B", {key('B'), ext(up), key(enter)}},
        {"after Nem", {key('b'), key(enter), key(esc), ext(down), key(enter)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine(false);
        std::string before = paint_user_screen();
        dismiss_title();
        // The keys are pushed one by one after dismiss_title, so they arrive after the title key.
        for (const headless::ScriptKey& k : c.leave) headless::push(k);
        Outcome out = run();
        EXPECT_TRUE(out.ended);
        EXPECT_EQ(out.exit_code, 0);
        EXPECT_TRUE(MenuState::quit);
        EXPECT_TRUE(page() == before) << "the user's screen is back";
        EXPECT_EQ(console::cursor_column(), 5);
        EXPECT_EQ(console::cursor_row(), 17);
        EXPECT_TRUE(console::cursor_visible());
        EXPECT_EQ(console::cursor_start_line(), 6);
        EXPECT_EQ(console::cursor_end_line(), 7);
        // A capacity of zero means the save slots were released on the way out.
        EXPECT_EQ(SaveStack::capacity, 0) << "slots released";
        EXPECT_EQ(ScreenState::break_check, ScreenState::startup_break_check);
        EXPECT_EQ(headless::keys_left(), 0u);
    }
}

TEST_F(ShellProgram, ScreenSlotsThatDoNotFitEndWithCodeOneBeforeTheScreenChanges) {
    std::string before = paint_user_screen();
    // With at most three slots allowed, the start-up allocation is refused before anything is
    // drawn. The page therefore still equals the painted screen and the run ends with code 1.
    SaveStack::allocation_limit = 3;
    testing::internal::CaptureStdout();
    Outcome out = run();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(out.exit_code, 1);
    EXPECT_NE(printed.find("Nincs elég memória a program futtatásához!"), std::string::npos);
    EXPECT_TRUE(page() == before);
}

TEST_F(ShellProgram, FatalExitWritesTheMessageGivesTheScreenBackAndEndsWithZero) {
    std::string before = paint_user_screen();
    screen_init();
    allocate_save_slots(5);
    save_screen();
    // Overwrites the whole page after the save, so the comparison below can only pass if
    // fatal_exit restores the saved screen.
    fill_area(1, 1, 80, 25, 'x', 1, 14);
    testing::internal::CaptureStdout();
    int code = -1;
    try {
        // The message goes in as code-page 437 bytes, and the captured output is compared with the
        // UTF-8 text, framed by a leading newline and a trailing bell and newline.
        fatal_exit(std::string(console::cp437_text("Nincs elég memória a program futtatásához!").str()));
    } catch (const headless::ProgramExit& e) {
        code = e.code;
    }
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(printed, "\nNincs elég memória a program futtatásához!\a\n");
    EXPECT_TRUE(page() == before);
    EXPECT_EQ(SaveStack::capacity, 0);
}

}  // namespace
}  // namespace shell_test

// korvalis's entry and exit: start-up in a fixed order, the main loop in
// which the menu bar and the pull-downs take turns, and the way out that
// gives the user back the screen, cursor and Ctrl-Break setting.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/text/glyphs.h"
#include "console/input/keys.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/emergency_save.h"
#include "korvalis/shell/hooks.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/shell/shell.h"

namespace {

constexpr int save_slot_count = 5;
constexpr size_t row_block_size = 81;  // one database row

// Whether one more database row would still fit in memory.
bool row_fits_in_memory() {
    void* probe = std::malloc(row_block_size);
    if (probe == nullptr) return false;
    std::free(probe);
    return true;
}

bool left_or_right(uint8_t code) { return code == console::scan::left || code == console::scan::right; }

void main_loop() {
    while (!MenuState::quit) {
        if (MenuState::bar_active) run_menu_bar();
        // A pull-down reached with Left or Right opens without the choosing
        // click; switch_menu has clicked already.
        if (!left_or_right(last_key.code)) key_click(700, 30);
        set_help(2, 0);
        load_pull_down();
        MenuState::bar_active = !left_or_right(last_key.code);
        if (HelpState::mode == 2 && MenuState::bar_active) HelpState::mode = 1;
        set_help(0, 0);
        if (!MenuState::bar_active) switch_menu();
    }
}

}  // namespace

void program_init() {
    // Ctrl+Break and Ctrl+C never end the program: the console delivers Ctrl+C
    // as the key 3 and the system's break checking is off until the exit.
    set_break_check(false);
    allocate_save_slots(save_slot_count);
    database_reset_hook();
    if (!row_fits_in_memory()) fatal_exit(std::string(MenuTexts::no_memory));
    compute_menu_columns();
    build_main_screen();
}

void program_shutdown() {
    database_clear_rows_hook();
    if (read_video_mode().mode != ScreenState::startup_mode)
        set_video_mode(ScreenState::startup_mode);
    dissolve_restore(1, 1, 80, 25, 6);
    restore_cursor();
    release_save_slots();
    set_break_check(ScreenState::startup_break_check);
}

void fatal_exit(const std::string& text) {
    program_shutdown();
    // The terminal is given back first so the message stays visible after
    // the alternate screen is gone.
    console::shutdown();
    std::string line = "\n" + console::cp437_to_utf8(text) + "\a\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    console::exit_program(0);
}

int program_main() {
    // The printer channel opens itself at the first byte written.
    screen_init();
    program_init();
    // Ended from outside from here on, unsaved changes go to a recovery copy.
    console::set_emergency_hook(emergency_save);
    announce_recovery_copies();
    // A save at the exit that did not save (refused, given up) leads back to
    // the menu bar, so that the rows can be saved another way (under a new
    // name); only an "N" to the question drops them.
    for (;;) {
        main_loop();
        if (exit_prompts_hook()) break;
        MenuState::quit = false;
        set_help(1, 0);  // the menu bar's help again, not the question's
    }
    program_shutdown();
    return 0;
}

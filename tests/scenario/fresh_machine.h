// The start values of a korvalis run on the headless PC: the screen, the
// save slots, the settings, the menus and the last key. The scenario tests
// and the whole-program fuzz target start every run from here.
#pragma once
#include "console/headless/headless.h"
#include "console/screen/video.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/settings.h"
#include "korvalis/shell/shell.h"

inline void fresh_shell_machine(bool mono) {
    headless::reset(mono);
    release_save_slots();
    SaveStack::allocation_limit = -1;
    Settings::reset();
    reset_menu_state();
    last_key = KeyEvent{};
    set_text_attr(0x07);
}

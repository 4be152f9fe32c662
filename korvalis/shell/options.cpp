// The Opciók menu: four switches toggled from the pull-down and two small
// dialogs (border colour, cursor size) whose arrows change the value live.
#include <string>

#include "console/input/keys.h"
#include "korvalis/screen/dialog_mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/dispatch.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/screen/settings.h"
#include "korvalis/shell/shell.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;
constexpr uint8_t max_border_color = 7;

bool dialog_ends() { return last_key.code == ascii::enter || last_key.code == ascii::esc; }

}  // namespace

void options_dispatch(int item) {
    switch (item) {
    case 1:
    case 2:
    case 3:
    case 4: toggle_option(item); break;
    case 5: set_border_color(); break;
    case 6: set_cursor_size(); break;
    default: break;
    }
    // Whatever was written over it, the entry stays highlighted.
    paint_bar(MenuState::left, item + 3, MenuState::width, 4, 14);
}

void toggle_option(int entry) {
    bool now_on = false;
    switch (entry) {
    case 1: now_on = Settings::key_sound = !Settings::key_sound; break;
    case 2: now_on = Settings::error_sound = !Settings::error_sound; break;
    case 3: now_on = Settings::snow_check = !Settings::snow_check; break;
    case 4: now_on = Settings::list_to_printer = !Settings::list_to_printer; break;
    default: return;
    }
    // After the change: switching the key sound on is heard, off is silent.
    key_click(500, 20);
    if (entry == 4) {
        goto_xy(MenuState::left + 7, entry + 3);
        write_text(std::string(now_on ? MenuTexts::word_printer : MenuTexts::word_screen));
    } else {
        goto_xy(MenuState::left + 14, entry + 3);
        write_text(std::string(now_on ? MenuTexts::word_on : MenuTexts::word_off));
    }
}

// The arrow tests in both dialogs look at the code alone, so the plain
// letters H and P work as Up and Down. Enter and Esc keep the value reached.
// The wheel is the arrows; a click closes the window.
void set_border_color() {
    set_help(3, 6);
    save_work_area();
    draw_frame(MenuState::left, 9, 21, 3, 4, 3, 0);
    goto_xy(MenuState::left + 2, 10);
    write_text(std::string(MenuTexts::border_dialog));
    const ArrowValueMouse mouse(MenuState::left, 9, 21, 3);
    do {
        wait_key();
        if (last_key.code == scan::up && Settings::border_color < max_border_color) {
            ++Settings::border_color;
            key_click(500, 10);
        }
        if (last_key.code == scan::down && Settings::border_color > 0) {
            --Settings::border_color;
            key_click(500, 10);
        }
        set_border(Settings::border_color);
    } while (!dialog_ends());
    restore_work_area();
    last_key.code = 0;
}

// The start line sets the size: a smaller start line is a taller cursor, the
// end line stays as found at start-up.
void set_cursor_size() {
    set_help(3, 7);
    save_work_area();
    draw_frame(MenuState::left + 4, 10, 13, 3, 4, 3, 0);
    goto_xy(MenuState::left + 6, 11);
    write_text(std::string(MenuTexts::cursor_dialog));
    show_cursor();
    const ArrowValueMouse mouse(MenuState::left + 4, 10, 13, 3);
    do {
        wait_key();
        if (last_key.code == scan::up && Settings::cursor_size > 0) {
            --Settings::cursor_size;
            key_click(500, 10);
        }
        if (last_key.code == scan::down && Settings::cursor_size < ScreenState::cursor_end_line) {
            ++Settings::cursor_size;
            key_click(500, 10);
        }
        set_cursor_shape(Settings::cursor_size, ScreenState::cursor_end_line);
    } while (!dialog_ends());
    hide_cursor();
    restore_work_area();
    last_key.code = 0;
}

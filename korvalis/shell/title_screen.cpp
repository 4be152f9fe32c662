// The title box that greets the user and the information screen that any
// function key opens from the menu bar.
#include <string>

#include "console/console.h"

#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/shell/shell.h"

namespace {

void write_at(int column, int row, std::string_view text) {
    goto_xy(column, row);
    write_text(std::string(text));
}

}  // namespace

void show_title() {
    save_screen();
    draw_frame(22, 8, 38, 6, 2, 4, 0);
    set_text_color(15);
    set_text_background(4);
    write_at(34, 9, MenuTexts::title_name);
    write_at(29, 10, MenuTexts::title_subtitle);
    write_at(29, 12, MenuTexts::title_version);
    set_text_color(7);
    set_text_background(1);
    write_at(1, 24, MenuTexts::title_prompt);
    key_click(600, 20);
    {
        // Any button dismisses the title as a key does.
        console::MouseScreen title([](console::MouseMap& map) {
            map.add_spot(1, 1, 80, 25, {console::plain_key(any_button_code)});
            map.middle = {console::plain_key(any_button_code)};
        });
        wait_key();
    }
    last_key.code = 0;
    // The box and its shadow dissolve back into the main screen.
    dissolve_restore(22, 8, 40, 7, 6);
}

void show_information() {
    save_work_area();
    set_help(3, 28);
    draw_frame(1, 4, 79, 18, 2, 3, 0);
    set_text_color(15);
    set_text_background(3);
    write_at(30, 5, MenuTexts::info_heading);
    int row = 6;
    for (std::string_view line : MenuTexts::info_lines) write_at(3, row++, line);
    key_click(600, 50);
    wait_key();
    last_key.code = 0;
    restore_work_area();
    set_help(1, 0);
}

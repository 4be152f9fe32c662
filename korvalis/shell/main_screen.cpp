// The main screen built once at start-up: title row, menu bar, the patterned
// work area, the status row and the two help rows.
#include <string>

#include "korvalis/screen/screen.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/shell/shell.h"

namespace {

constexpr int status_row = 23;
constexpr uint8_t pattern_char = 0xB1;  // ▒
constexpr uint8_t line_char = 0xC4;     // ─

void write_at(int column, int row, std::string_view text) {
    goto_xy(column, row);
    write_text(std::string(text));
}

}  // namespace

void build_main_screen() {
    // The user's screen becomes the bottom image of the stack, taken back at
    // exit.
    save_screen();
    set_video_mode(ScreenState::color_adapter ? 3 : 7);
    hide_cursor();
    set_border(0);

    set_text_background(1);
    scroll_up(0, 1, 1, 80, 25);

    set_text_color(14);
    scroll_up(0, 1, 1, 80, 1);
    write_at(23, 1, MenuTexts::title_row);

    fill_area(1, 3, 80, 20, pattern_char, 1, 9);

    goto_xy(1, status_row);
    put_chars(line_char, 80, 1, 15);
    write_at(36, status_row, MenuTexts::status_help);
    write_at(4, status_row, MenuTexts::status_current_row);
    write_at(62, status_row, MenuTexts::status_row_count);

    const int selected = MenuState::menu;
    for (int m = 1; m <= 7; ++m) {
        MenuState::menu = m;
        draw_menu_label(LabelStyle::normal);
    }
    MenuState::menu = selected;

    show_title();

    MenuState::menu = 1;
    draw_menu_label(LabelStyle::selected);
    set_help(0, 0);
}

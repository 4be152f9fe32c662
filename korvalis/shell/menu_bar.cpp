// The menu bar on row 2: label placement, the hotkeys and moving between the
// seven main menus.
#include <string>

#include "console/console.h"
#include "console/input/keys.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/shell/shell.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

constexpr int bar_row = 2;
constexpr int menu_count = 7;

// The menu a hotkey (upper case) selects, or 0.
int hotkey_menu(uint8_t code) {
    switch (code) {
    case 'S': return 1;
    case 'F': return 2;
    case 'T': return 3;
    case 'L': return 4;
    case 'M': return 5;
    case 'O': return 6;
    case 'B':
    // Esc counts as B: it moves to the last menu and, through run_menu_bar, opens its pull-down at
    // once.
    case ascii::esc: return 7;
    default: return 0;
    }
}

}  // namespace

void add_menu_words(console::MouseMap& map, const console::KeyList& before) {
    for (int m = 1; m <= menu_count; ++m) {
        // A fresh copy of `before` for each word, so every spot gets only its own letter appended.
        console::KeyList keys = before;
        // The key is the label's first byte; run_menu_bar upper-cases letters before hotkey_menu
        // looks them up.
        keys.push_back(console::plain_key(static_cast<uint8_t>(MenuTexts::labels[m][0])));
        int column = MenuState::columns[m];
        map.add_spot(column, bar_row, column + static_cast<int>(MenuTexts::labels[m].size()) - 1, bar_row, keys);
    }
}

void reset_menu_state() {
    MenuState::menu = 1;
    MenuState::item = 1;
    MenuState::bar_active = true;
    MenuState::quit = false;
    for (int& c : MenuState::columns) c = 0;
    for (std::string& s : MenuState::items) s.clear();
    MenuState::item_count = 0;
    MenuState::left = 0;
    MenuState::width = 0;
    HelpState::mode = 1;
    HelpState::context = 1;
}

// The labels are spread over the row with equal gaps, the first at column 2.
void compute_menu_columns() {
    int total = 0;
    for (int m = 1; m <= menu_count; ++m) total += static_cast<int>(MenuTexts::labels[m].size());
    // Six gaps sit between seven labels, and the division's remainder is left at the right end.
    // Example: labels 50 columns wide in all give a gap of 5, so a first label 5 wide at column 2
    // puts the second at column 12.
    int gap = (80 - total) / 6;
    MenuState::columns[1] = 2;
    for (int m = 2; m <= menu_count; ++m)
        MenuState::columns[m] =
            MenuState::columns[m - 1] + static_cast<int>(MenuTexts::labels[m - 1].size()) + gap;
}

void draw_menu_label(LabelStyle style) {
    const std::string label(MenuTexts::labels[MenuState::menu]);
    const int column = MenuState::columns[MenuState::menu];
    if (style == LabelStyle::selected) {
        set_text_color(15);
        set_text_background(4);
        goto_xy(column, bar_row);
        write_text(label);
        return;
    }
    // A normal label is grey on blue, with its first letter redrawn in yellow to mark the hotkey.
    set_text_color(7);
    set_text_background(1);
    goto_xy(column, bar_row);
    write_text(label);
    set_text_color(14);
    goto_xy(column, bar_row);
    write_text(label.substr(0, 1));
}

void switch_menu() {
    // The code alone decides, whatever the extended flag.
    if (last_key.code == scan::left) {
        draw_menu_label(LabelStyle::normal);
        // Wraps: Left from menu 1 goes to 7, Right from 7 to 1.
        MenuState::menu = MenuState::menu == 1 ? menu_count : MenuState::menu - 1;
    } else if (last_key.code == scan::right) {
        draw_menu_label(LabelStyle::normal);
        MenuState::menu = MenuState::menu == menu_count ? 1 : MenuState::menu + 1;
    }
    draw_menu_label(LabelStyle::selected);
    set_help(0, 0);
    key_click(300, 20);
}

void run_menu_bar() {
    for (;;) {
        {
            // A menu word opens its pull-down as its letter does.
            console::MouseScreen bar([](console::MouseMap& map) { add_menu_words(map, {}); });
            // The mouse map lives only in this block, so it is gone before the key is handled.
            wait_key();
        }
        // Every extended key ends in switch_menu; F1 to F10 show the information first.
        if (last_key.extended) {
            if (last_key.code >= scan::f1 && last_key.code <= scan::f10) show_information();
            switch_menu();
            continue;
        }
        uint8_t code = last_key.code;
        if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 32);
        // Written back so the pull-down code sees upper case.
        last_key.code = code;
        if (int chosen = hotkey_menu(code)) {
            draw_menu_label(LabelStyle::normal);
            key_click(700, 30);
            MenuState::menu = chosen;
            draw_menu_label(LabelStyle::selected);
            // The hotkey becomes Enter so the return below opens the chosen menu's pull-down.
            last_key.code = ascii::enter;
        }
        // Other plain keys are ignored and the bar waits again.
        if (last_key.code == ascii::enter) return;
    }
}

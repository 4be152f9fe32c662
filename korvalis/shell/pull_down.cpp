// The pull-down menus: their entries with the current state words, drawing,
// the key loop and the dispatch of a chosen entry to its command.
#include <string>

#include "console/console.h"
#include "console/input/keys.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/shell/dispatch.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"
#include "korvalis/screen/settings.h"
#include "korvalis/shell/shell.h"

namespace PullDownGeometry {
const Box boxes[8] = {
    {0, 0, 0, 0},
    {2, 25, 7, 5},   // Start
    {6, 23, 4, 2},   // Felvitel
    {20, 17, 5, 3},  // Törlés
    {33, 16, 7, 5},  // Listázás
    {40, 26, 7, 5},  // Mentés
    {53, 23, 8, 6},  // Opciók
    {72, 9, 4, 2},   // Befejezés
};
}  // namespace PullDownGeometry

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;
std::string on_off(bool on) {
    return std::string(on ? MenuTexts::word_on : MenuTexts::word_off);
}

// The end test of the pull-down looks at the code alone, so the plain letters
// K (75) and M (77) close it as Left and Right do.
bool closes_pull_down(uint8_t code) {
    return code == ascii::esc || code == scan::left || code == scan::right;
}

void run_entry(int menu, int item) {
    switch (menu) {
    case 1: start_dispatch(item); break;
    case 2: entry_dispatch(item); break;
    case 3: delete_dispatch(item); break;
    case 4: list_dispatch(item); break;
    case 5: save_dispatch(item); break;
    case 6: options_dispatch(item); break;
    default:
        MenuState::quit = item == 2;
        last_key.code = ascii::esc;
        break;
    }
}

// The open pull-down for the mouse: an entry is chosen as the arrows and
// Enter choose it; another menu word is Esc and its letter; a click beside
// the pull-down closes it as Esc does; the wheel moves the bar.
void pull_down_map(console::MouseMap& map) {
    const PullDownGeometry::Box& box = PullDownGeometry::boxes[MenuState::menu];
    map.set_window(box.left - 1, 3, box.left + box.frame_width - 2, 2 + box.frame_height);
    map.outside = {console::plain_key(console::ascii::esc)};
    add_menu_words(map, {console::plain_key(console::ascii::esc)});
    for (int i = 1; i <= MenuState::item_count; ++i) {
        console::KeyList keys = console::steps(MenuState::item, i, console::extended_key(console::scan::up),
                                               console::extended_key(console::scan::down));
        keys.push_back(console::plain_key(console::ascii::enter));
        map.add_spot(MenuState::left, i + 3, MenuState::left + MenuState::width - 1, i + 3, keys);
    }
    // The wheel moves the bar as the arrows do, up to the first and last
    // entry (the arrows would wrap round).
    if (MenuState::item > 1) map.wheel_up = {console::extended_key(console::scan::up)};
    if (MenuState::item < MenuState::item_count) map.wheel_down = {console::extended_key(console::scan::down)};
}

}  // namespace

void load_pull_down() {
    const int menu = MenuState::menu;
    MenuState::item_count = PullDownGeometry::boxes[menu].entries;
    for (int i = 1; i <= 6; ++i) MenuState::items[i] = std::string(MenuTexts::entries[menu][i]);
    switch (menu) {
    case 2: MenuState::items[2] += on_off(Settings::right_align); break;
    case 3: MenuState::items[3] += on_off(Settings::confirm_delete); break;
    case 6:
        MenuState::items[1] += on_off(Settings::key_sound);
        MenuState::items[2] += on_off(Settings::error_sound);
        MenuState::items[3] += on_off(Settings::snow_check);
        MenuState::items[4] += std::string(Settings::list_to_printer ? MenuTexts::word_printer
                                                                     : MenuTexts::word_screen);
        break;
    default: break;
    }
    run_pull_down();
}

void draw_pull_down() {
    const PullDownGeometry::Box& box = PullDownGeometry::boxes[MenuState::menu];
    MenuState::left = box.left;
    MenuState::width = box.frame_width - 2;
    save_work_area();
    draw_frame(box.left - 1, 3, box.frame_width, box.frame_height, 3, 0, 14);
    set_text_color(7);
    if (Settings::snow_check) wait_retrace();
    for (int i = 1; i <= MenuState::item_count; ++i) {
        goto_xy(MenuState::left + 1, i + 3);
        write_text(MenuState::items[i]);
    }
    paint_bar(MenuState::left, MenuState::item + 3, MenuState::width, 4, 14);
}

void run_pull_down() {
    MenuState::item = 1;
    draw_pull_down();
    do {
        set_help(2, 0);
        {
            console::MouseScreen pull_down(pull_down_map);
            wait_key();
        }
        if (last_key.extended && (last_key.code == scan::up || last_key.code == scan::down)) {
            key_click(300, 20);
            paint_bar(MenuState::left, MenuState::item + 3, MenuState::width, 0, 7);
            if (last_key.code == scan::up)
                MenuState::item = MenuState::item == 1 ? MenuState::item_count : MenuState::item - 1;
            else
                MenuState::item = MenuState::item == MenuState::item_count ? 1 : MenuState::item + 1;
            paint_bar(MenuState::left, MenuState::item + 3, MenuState::width, 4, 14);
            set_help(2, 0);
        }
        if (last_key.code == ascii::enter) {
            key_click(700, 30);
            run_entry(MenuState::menu, MenuState::item);
            // The command's own restores took the status row back to what it
            // showed before; its counters may have changed since.
            show_status_counters();
        }
    } while (!closes_pull_down(last_key.code));
    restore_work_area();
    show_status_counters();
}

// The choice between two words and the checked input line of the Listázás
// dialogs (see listing_dialogs.h).
#include "korvalis/listing/listing_dialogs.h"

#include "console/input/keys.h"
#include "console/input/mouse.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/menu_state.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {

namespace scan = console::scan;
namespace ascii = console::ascii;

void write_choice(int column, int row, std::string_view text, bool lit) {
    set_text_color(lit ? 15 : 7);
    set_text_background(lit ? 1 : 3);
    goto_xy(column, row);
    write_text(std::string(text));
}

}  // namespace

void choose_one_of_two(const TwoChoices& w, bool& lower) {
    draw_frame(w.left, w.top, w.width, 4, 3, 3, 0);
    set_help(3, w.help);
    const int column = w.left + 2, row = w.top + 1;
    // A click on the lit choice is Enter; on the other, Down (which switches
    // them) and Enter.
    const console::MouseScreen mouse([&w, &lower, row](console::MouseMap& map) {
        map.set_window(w.left, w.top, w.left + w.width - 1, w.top + 3);
        map.outside = {console::plain_key(ascii::esc)};
        for (int line = 0; line < 2; ++line) {
            console::KeyList keys;
            if ((line == 1) != lower) keys.push_back(console::extended_key(scan::down));
            keys.push_back(console::plain_key(ascii::enter));
            map.add_spot(w.left + 1, row + line, w.left + w.width - 2, row + line, keys);
        }
        // The wheel lights the word it points to, with the Up or Down that
        // switches them (so it never switches back past the end).
        if (lower) map.wheel_up = {console::extended_key(scan::up)};
        else map.wheel_down = {console::extended_key(scan::down)};
    });
    do {
        write_choice(column, row, w.first, !lower);
        write_choice(column, row + 1, w.second, lower);
        wait_key();
        if (last_key.code == scan::up || last_key.code == scan::down) lower = !lower;
    } while (last_key.code != ascii::enter && last_key.code != ascii::esc);
}

void ask_dialog_line(const DialogInputLine& line, const std::function<std::string()>& offered,
                     const std::function<bool(const std::string&)>& accept) {
    set_help(3, line.help);
    uint8_t key;
    bool accepted = false;
    do {
        set_text_color(14);
        set_text_background(1);
        LineEditor::text = offered();
        LineEditor::edit(line.column, line.row, line.width, line.mode, ' ', LineEditor::no_template, true,
                         Settings::error_sound, false, false);
        key = LineEditor::end_key;
        if (key == ascii::enter) {
            accepted = accept(LineEditor::text);
            if (!accepted) show_message_and_wait(std::string(line.refusal));
        }
    } while (!(key == ascii::esc || key == scan::up || key == scan::down || (key == ascii::enter && accepted)));
    last_key.code = key;
    LineEditor::end_key = 0;
}

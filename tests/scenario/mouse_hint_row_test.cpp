// The bottom hint row read as drawn: each key name of each hint line is the
// key it names, its lone key's explanation too, the rest of the row nothing.
#include <string>
#include <vector>

#include "console/input/keys.h"
#include "console/input/mouse.h"
#include "korvalis/screen/hint_mouse.h"
#include "korvalis/screen/menu_state.h"
#include "screen_fixture.h"

namespace {

using console::extended_key;
using console::KeyList;
using console::plain_key;

class MouseHintRow : public ScreenTest {};

KeyList click_on_hint(int column) {
    console::MouseMap map;
    add_hint_row(map);
    console::MousePress press;
    press.column = column;
    press.row = 25;
    return console::keys_for_press(map, press);
}

TEST_F(MouseHintRow, EveryKeyNameIsItsKey) {
    struct Case {
        const char* where;
        int mode, context, column;
        KeyList keys;
    };
    namespace scan = console::scan;
    namespace ascii = console::ascii;
    // Context 8 (the grid): "Nyilak-mozgás, Home,End-eleje\vége,
    // PgUp,PgDn-lapozás, +szerk.gombok, Esc-kilép"; the line editor's:
    // "Ctrl+↔-mozog, Ins-ráír\beszúr, Del,←-töröl, Ctrl+Home,End-eleje\vége,
    // Esc-kilép"; context 9: "I-igen, N-nem"; 19: "Enter-töröl, ↑,↓-fel\le,
    // PgUp,PgDn-lapoz, Home,End-eleje\vége, Ctrl+G,F,L-keres".
    const std::vector<Case> cases = {
        {"the grid's Home", 3, 8, 16, {extended_key(scan::home)}},
        {"the grid's End", 3, 8, 22, {extended_key(scan::end)}},
        {"the grid's PgDn", 3, 8, 42, {extended_key(scan::page_down)}},
        {"the grid's Esc", 3, 8, 73, {plain_key(ascii::esc)}},
        {"the words of Esc-kilép", 3, 8, 77, {plain_key(ascii::esc)}},
        {"Nyilak: no key", 3, 8, 3, {}},
        {"the words of PgUp,PgDn-lapozás: nothing", 3, 8, 48, {}},
        {"Ins", 3, 13, 15, {extended_key(scan::insert)}},
        {"the arrow beside Del: Backspace", 3, 13, 36, {plain_key(ascii::backspace)}},
        {"Ctrl+Home, on its Ctrl+", 3, 13, 45, {extended_key(scan::ctrl_home)}},
        {"End after Ctrl+", 3, 13, 55, {extended_key(scan::ctrl_end)}},
        {"Ctrl+↔: no key", 3, 13, 6, {}},
        {"I-igen", 3, 9, 1, {plain_key('I')}},
        {"the words of N-nem", 3, 9, 12, {plain_key('N')}},
        {"Enter-töröl", 3, 19, 3, {plain_key(ascii::enter)}},
        {"↓ of ↑,↓", 3, 19, 16, {extended_key(scan::down)}},
        {"the F of Ctrl+G,F,L", 3, 19, 71, {plain_key(ascii::ctrl_f)}},
        {"past the text: nothing", 3, 9, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        set_help(c.mode, c.context);
        EXPECT_EQ(click_on_hint(c.column), c.keys);
    }
}

}  // namespace

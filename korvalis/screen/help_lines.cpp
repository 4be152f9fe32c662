// Rows 24 and 25: the one-line help and the key hints, chosen by the help
// mode and, while a command runs, by its context number.
#include <string>

#include "korvalis/screen/screen.h"
#include "korvalis/screen/help_texts.h"
#include "korvalis/screen/menu_state.h"

namespace HelpState {
int mode = 1;
int context = 1;
}  // namespace HelpState

namespace {

constexpr int help_row = 24;
constexpr int hint_row = 25;
constexpr int blue = 1;

// Blanks the row in the current colours' background and puts the cursor at
// its start.
void clear_row(int row, int foreground) {
    goto_xy(1, row);
    put_chars(' ', 80, blue, foreground);
}

void write_pieces(const HelpLineTable::HintPiece* pieces, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        set_text_color(pieces[i].color);
        write_text(std::string(pieces[i].text));
    }
}

// Key names in yellow, their explanations in grey: "-" turns grey before it
// is written, "," turns yellow again after it.
void write_context_hints(std::string_view text) {
    set_text_color(HelpLineTable::yellow);
    for (char ch : text) {
        if (ch == '-') set_text_color(HelpLineTable::grey);
        write_char(static_cast<uint8_t>(ch));
        if (ch == ',') set_text_color(HelpLineTable::yellow);
    }
}

std::string_view help_text() {
    switch (HelpState::mode) {
    case 1: return HelpLineTable::main_help[MenuState::menu];
    case 2:
        if (MenuState::item < 1 || MenuState::item > 6) return {};
        return HelpLineTable::item_help[MenuState::menu][MenuState::item];
    default: return HelpLineTable::context_help[HelpState::context];
    }
}

}  // namespace

void set_help(int mode, int context) {
    if (mode > 0) HelpState::mode = mode;
    if (context > 0) HelpState::context = context;

    clear_row(help_row, 7);
    write_text(std::string(help_text()));

    clear_row(hint_row, 7);
    switch (HelpState::mode) {
    case 1:
        write_pieces(HelpLineTable::main_hints, std::size(HelpLineTable::main_hints));
        break;
    case 2:
        write_pieces(HelpLineTable::pull_down_hints, std::size(HelpLineTable::pull_down_hints));
        break;
    default: write_context_hints(HelpLineTable::context_hints[HelpState::context]); break;
    }
}

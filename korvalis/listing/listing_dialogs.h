// The two pieces every Listázás dialog is made of: a choice between two
// words one above the other, and a framed line typed into with a check on
// Enter. Both answer the mouse through the keys they take.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "korvalis/input/line_editor.h"

// A small framed window (its frame drawn here, at `left`, `top`) holding
// `first` over `second` from column left + 2; `lower` says which one is lit
// and Up and Down switch it. Ends on Enter or Esc (left in last_key.code).
// A click on a choice lights it and takes it as Enter does; beside the
// window it is Esc.
struct TwoChoices {
    int left = 0, top = 0, width = 0;
    int help = 0;  // the help row shown while choosing
    std::string_view first, second;
};
void choose_one_of_two(const TwoChoices& window, bool& lower);

// One input line of a dialog, typed into in yellow on blue: offered again
// with `offered()` until it ends with Esc, Up or Down, or with an Enter
// that `accept` takes (a refused Enter shows `refusal` first). The key that
// ended it is left in last_key.code; the text is in LineEditor::text.
struct DialogInputLine {
    int column = 0, row = 0, width = 0;
    InputMode mode = InputMode::any_text;
    int help = 0;
    std::string_view refusal;
};
void ask_dialog_line(const DialogInputLine& line, const std::function<std::string()>& offered,
                     const std::function<bool(const std::string&)>& accept);

// The console's input events as short text, for the tables of cases of the
// key decoder's and the web page's tests: "97" a plain key, "0,72" an
// extended one, a trailing "*" for a cursor key without modifier information
// (unless told to leave it out), "p" for pasted text, "?" undecodable
// (dropped with the error beep), "mouse+0@10,5" a press of button 0 at
// column 10, row 5 ("-" a release; buttons 4 and 5 the wheel up and down),
// then "s", "a", "c" for Shift, Alt and Ctrl held.
#pragma once

#include <string>
#include <vector>

#include "console/input/key_decoder.h"
#include "console/input/mouse.h"

namespace input_events_text {

inline std::string describe(const std::vector<console::InputEvent>& events, bool mark_unmodified_cursor = true) {
    using console::InputEvent;
    std::string s;
    for (const InputEvent& e : events) {
        if (!s.empty()) s += ' ';
        switch (e.kind) {
            case InputEvent::key_press:
                if (e.key.extended) s += "0,";
                s += std::to_string(e.key.code);
                if (e.unmodified_cursor && mark_unmodified_cursor) s += '*';
                if (e.pasted) s += 'p';
                break;
            case InputEvent::undecodable:
                s += '?';
                if (e.pasted) s += 'p';
                break;
            case InputEvent::mouse:
                s += std::string("mouse") + (e.mouse_press ? '+' : '-') + std::to_string(e.mouse_button) +
                     '@' + std::to_string(e.mouse_column) + ',' + std::to_string(e.mouse_row);
                if (e.mouse_modifiers & console::mouse_modifier::shift) s += 's';
                if (e.mouse_modifiers & console::mouse_modifier::alt) s += 'a';
                if (e.mouse_modifiers & console::mouse_modifier::ctrl) s += 'c';
                break;
        }
    }
    return s;
}

}  // namespace input_events_text

// The maps of the small windows (see dialog_mouse.h).
#include "korvalis/screen/dialog_mouse.h"

#include <string>
#include <utility>

#include "console/input/keys.h"
#include "console/screen/video.h"
#include "korvalis/screen/hint_mouse.h"
#include "korvalis/screen/message_window.h"

namespace {

console::PcKey arrow(uint8_t scan) { return console::extended_key(scan); }

}  // namespace

DialogMouse::DialogMouse(int left, int top, int width, int height, std::vector<DialogLine> lines)
    : left_(left),
      top_(top),
      right_(left + width - 1),
      bottom_(top + height - 1),
      lines_(std::move(lines)),
      screen_([this](console::MouseMap& map) { fill(map); }) {}

namespace {

// The length of the text a line shows (its last letter that is not blank).
int drawn_length(const DialogLine& line) {
    for (int c = line.right; c >= line.left; --c)
        if (console::cell_char(c, line.row) != ' ') return c - line.left + 1;
    return 0;
}

}  // namespace

void DialogMouse::fill(console::MouseMap& map) const {
    map.set_window(left_, top_, right_, bottom_);
    map.outside = {console::plain_key(console::ascii::esc)};
    for (size_t i = 0; i < lines_.size(); ++i) {
        const DialogLine& line = lines_[i];
        if (i != current_) {
            // The label or the value: the line is reached as Up or Down
            // reach it, where its editor starts with the cursor after the
            // text; a letter of the text is then that many steps back.
            const console::KeyList reach = console::steps(static_cast<int>(current_), static_cast<int>(i),
                                                          arrow(console::scan::up), arrow(console::scan::down));
            map.add_spot(left_, line.row, right_, line.row, reach);
            if (line.switched) continue;
            const int length = drawn_length(line);
            for (int c = line.left; c < line.left + length; ++c) {
                console::KeyList keys = reach;
                for (console::PcKey k : console::repeated(arrow(console::scan::ctrl_left), line.left + length - c))
                    keys.push_back(k);
                map.add_spot(c, line.row, c, line.row, keys);
            }
        } else {
            // A second click on the line being asked is Enter (the field's
            // editor adds its letters over it); a switched value is PgDn.
            map.add_spot(left_, line.row, right_, line.row, {console::plain_key(console::ascii::enter)});
            if (line.switched) {
                map.add_spot(line.left, line.row, line.right, line.row, {arrow(console::scan::page_down)});
                map.wheel_up = {arrow(console::scan::page_up)};
                map.wheel_down = {arrow(console::scan::page_down)};
            }
        }
    }
}

ArrowValueMouse::ArrowValueMouse(int left, int top, int width, int height)
    : screen_([=](console::MouseMap& map) {
          map.set_window(left, top, left + width - 1, top + height - 1);
          map.outside = {console::plain_key(console::ascii::esc)};
          map.add_spot(left, top, left + width - 1, top + height - 1, {console::plain_key(console::ascii::enter)});
          map.wheel_up = {arrow(console::scan::up)};
          map.wheel_down = {arrow(console::scan::down)};
      }) {}

MessageMouse::MessageMouse()
    : screen_([](console::MouseMap& map) {
          const MessageWindow& w = last_message;
          map.set_window(w.left, w.top, w.right, w.bottom);
          map.outside = {console::plain_key(console::ascii::esc)};
      }) {}

namespace {

// The answers between the last brackets of the question's row, each a word
// between spaces and slashes.
void add_answers(console::MouseMap& map, const MessageWindow& w) {
    int open = 0, close = 0;
    for (int c = w.left; c <= w.right; ++c) {
        const uint8_t ch = console::cell_char(c, w.row);
        if (ch == '(') open = c;
        if (ch == ')' && open != 0) close = c;
    }
    if (open == 0 || close < open) return;
    auto separator = [&](int c) {
        const uint8_t ch = console::cell_char(c, w.row);
        return ch == ' ' || ch == '/' || ch == '\\';
    };
    for (int c = open + 1; c < close;) {
        if (separator(c)) {
            ++c;
            continue;
        }
        int end = c;
        while (end + 1 < close && !separator(end + 1)) ++end;
        std::string word;
        for (int k = c; k <= end; ++k) word += static_cast<char>(console::cell_char(k, w.row));
        console::PcKey key;
        if (key_named(word, false, key)) map.add_spot(c, w.row, end, w.row, {key});
        c = end + 1;
    }
}

}  // namespace

QuestionMouse::QuestionMouse()
    : screen_([](console::MouseMap& map) {
          const MessageWindow& w = last_message;
          map.set_window(w.left, w.top, w.right, w.bottom);
          map.outside = {};
          add_answers(map, w);
      }) {}

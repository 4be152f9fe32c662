// The maps of the small windows (see dialog_mouse.h).
#include "korvalis/screen/dialog_mouse.h"

#include <utility>

#include "console/keys.h"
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

void DialogMouse::fill(console::MouseMap& map) const {
    map.set_window(left_, top_, right_, bottom_);
    map.outside = {console::plain_key(console::ascii::esc)};
    for (size_t i = 0; i < lines_.size(); ++i) {
        const DialogLine& line = lines_[i];
        if (i != current_) {
            map.add_spot(line.left, line.row, line.right, line.row,
                         console::steps(static_cast<int>(current_), static_cast<int>(i),
                                        arrow(console::scan::up), arrow(console::scan::down)));
        } else if (line.switched) {
            map.add_spot(line.left, line.row, line.right, line.row, {arrow(console::scan::page_down)});
            map.wheel_up = {arrow(console::scan::page_up)};
            map.wheel_down = {arrow(console::scan::page_down)};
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

// What a press means: the published maps of the screens and the one
// translation of a press into keys.
#include "console/input/mouse.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace console {

namespace {

// One entry of the published screen stack: the screen's map source and whether it replaces the map
// beneath or adds to it.
struct Published {
    MouseMapSource source;
    MouseLayer layer;
};

// The stack's index is its depth: MouseScreen records the size before pushing and cuts back to it,
// so ending one screen also drops any published above it.
std::vector<Published>& screens() {
    static std::vector<Published> stack;
    return stack;
}

// The map of the screen at `index` with the layers it lies under.
void fill_map(size_t index, MouseMap& map) {
    const Published& p = screens()[index];
    // An add layer first fills from the entry below, recursing through further add layers until a
    // replace entry stops it; with [A replace, B add, C add], fill_map(2) runs A, then B, then C.
    if (p.layer == MouseLayer::add && index > 0) fill_map(index - 1, map);
    if (p.source) p.source(map);
}

bool holds(int left, int top, int right, int bottom, int column, int row) {
    return column >= left && column <= right && row >= top && row <= bottom;
}

}  // namespace

void MouseMap::add_spot(int left_column, int top_row, int right_column, int bottom_row, KeyList keys) {
    spots.push_back(MouseSpot{left_column, top_row, right_column, bottom_row, std::move(keys)});
}

void MouseMap::set_window(int left_column, int top_row, int right_column, int bottom_row) {
    window_left = left_column;
    window_top = top_row;
    window_right = right_column;
    window_bottom = bottom_row;
}

KeyList keys_for_press(const MouseMap& map, const MousePress& press) {
    switch (press.button) {
    case MouseButton::wheel_up: return map.wheel_up;
    case MouseButton::wheel_down: return map.wheel_down;
    default: break;
    }
    if (press.button == MouseButton::right) return map.right;
    if (press.button == MouseButton::middle) return map.middle;
    // Newest spot first, so a layer's or later screen's spots take cells over older ones.
    for (auto s = map.spots.rbegin(); s != map.spots.rend(); ++s)
        if (holds(s->left, s->top, s->right, s->bottom, press.column, press.row)) return s->keys;
    if (!holds(map.window_left, map.window_top, map.window_right, map.window_bottom, press.column, press.row))
        return map.outside;
    // Inside the window with no spot the click means nothing.
    return {};
}

// A count of zero or less gives no keys; steps(5, 2, back, forward) gives three back keys.
KeyList repeated(PcKey key, int count) { return count > 0 ? KeyList(static_cast<size_t>(count), key) : KeyList{}; }

KeyList steps(int from, int to, PcKey back, PcKey forward) {
    return to >= from ? repeated(forward, to - from) : repeated(back, from - to);
}

MouseScreen::MouseScreen(MouseMapSource source, MouseLayer layer) : depth_(screens().size()) {
    screens().push_back(Published{std::move(source), layer});
}

MouseScreen::~MouseScreen() {
    // The size check covers a stack already cut below this depth by a screen beneath it ending
    // first.
    if (screens().size() > depth_) screens().resize(depth_);
}

namespace {

MouseMapSource& base_source() {
    static MouseMapSource source;
    return source;
}

// The last press translated and the window it was translated on.
struct LastPress {
    MousePress press;
    int left = 0, top = 0, right = 0, bottom = 0;
};
// Shared across calls: translate_press overwrites it on every press, stale or not.
LastPress last_press;

bool second_of_double_click(const MousePress& press) {
    const MousePress& first = last_press.press;
    // Only the left button: the right one is Esc wherever it lands, and two
    // of them are meant as two.
    return press.time_ms >= 0 && first.time_ms >= 0 && press.button == MouseButton::left &&
           first.button == MouseButton::left &&
           press.column == first.column && press.row == first.row &&
           press.time_ms - first.time_ms <= double_click_ms;
}

}  // namespace

void set_base_mouse_map(MouseMapSource source) { base_source() = std::move(source); }

MouseMap active_mouse_map() {
    MouseMap map;
    // The base source fills first, so even a replace screen draws over the base spots and its own
    // spots win by coming later.
    if (base_source()) base_source()(map);
    if (!screens().empty()) fill_map(screens().size() - 1, map);
    return map;
}

KeyList translate_press(const MousePress& press) {
    const MouseMap map = active_mouse_map();
    const bool same_window = map.window_left == last_press.left && map.window_top == last_press.top &&
                             map.window_right == last_press.right && map.window_bottom == last_press.bottom;
    // The map is built after the first press's keys were handled, so a window that differs from
    // the one recorded then means the first press opened or closed one.
    const bool stale = second_of_double_click(press) && !same_window;
    last_press = LastPress{press, map.window_left, map.window_top, map.window_right, map.window_bottom};
    if (stale) return {};
    return keys_for_press(map, press);
}

namespace {
bool left_to_terminal = false;
}

void leave_mouse_to_terminal(bool leave) { left_to_terminal = leave; }
bool mouse_left_to_terminal() { return left_to_terminal; }

void read_mouse_environment() {
    const char* value = std::getenv("KORVALIS_MOUSE");
    // Only the exact value 0 leaves the mouse to the terminal; any other value leaves the flag as
    // it was.
    if (value != nullptr && std::strcmp(value, "0") == 0) left_to_terminal = true;
}

}  // namespace console

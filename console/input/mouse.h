// The mouse as the programs see it: a press (a button or a wheel step) at a
// cell of the page, and what the screen on top says a press there means.
//
// A press never reaches a screen as a press. The screen that is active
// publishes a MouseMap (what is where: menu words, entries, choices, the
// field being edited, rows and fields of a grid); when a press comes to the
// front of the input queue the console turns it, through that map, into the
// keys the screen already understands, so help lines, sounds, refusals and
// the dropping of keys typed ahead stay those of the keys. Every backend
// (terminal, headless, browser) feeds its presses into the same queue.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "console/input/keys.h"

namespace console {

enum class MouseButton : uint8_t { left, middle, right, wheel_up, wheel_down };

// Modifier bits of a press, as the terminal reported them.
namespace mouse_modifier {
constexpr uint8_t shift = 1, alt = 2, ctrl = 4;
}

struct MousePress {
    MouseButton button = MouseButton::left;
    int column = 1;  // 1-80
    int row = 1;     // 1-25
    uint8_t modifiers = 0;
    // When it came (console::monotonic_ms), -1 unknown: tells the second
    // press of a double click.
    int64_t time_ms = -1;
};

// The two presses of a double click are at most this far apart.
constexpr int64_t double_click_ms = 500;

inline bool operator==(const MousePress& a, const MousePress& b) {
    return a.button == b.button && a.column == b.column && a.row == b.row && a.modifiers == b.modifiers;
}

using KeyList = std::vector<PcKey>;

// A rectangle of cells (inclusive) and the keys a left click in it means.
struct MouseSpot {
    int left = 1, top = 1, right = 1, bottom = 1;
    KeyList keys;
};

struct MouseMap {
    // A left click: the last spot added that holds the cell (so a layer
    // added over a screen's map takes its cells first).
    std::vector<MouseSpot> spots;
    // The active window (or pull-down). A left click outside it that no
    // spot takes gives `outside`: Esc where Esc closes the window, nothing
    // where it would not.
    int window_left = 1, window_top = 1, window_right = 80, window_bottom = 25;
    KeyList outside;
    // A wheel step anywhere on the page.
    KeyList wheel_up, wheel_down;
    // The right button is Esc everywhere unless a screen says otherwise.
    KeyList right{plain_key(ascii::esc)};
    KeyList middle;

    void add_spot(int left, int top, int right, int bottom, KeyList keys);
    void set_window(int left, int top, int right, int bottom);
};

// The keys a press stands for on a map (empty: the press means nothing).
KeyList keys_for_press(const MouseMap& map, const MousePress& press);

// `count` copies of a key, for moves made of repeated arrows.
KeyList repeated(PcKey key, int count);
// The arrows that move from `from` to `to` along one axis.
KeyList steps(int from, int to, PcKey back, PcKey forward);

// ---- the active screen ---------------------------------------------------

// Fills the map of a screen from its state at the moment a press is turned
// into keys (so a bar or cursor that moved since is where the map says).
using MouseMapSource = std::function<void(MouseMap&)>;

// Publishes a screen's map for as long as it lives; the newest living one is
// the active screen. Windows opened over a screen publish their own and the
// screen's comes back when they close. A screen publishes it around its own
// key wait, so a command it runs never answers a click with its keys.
//
// A layer (the field being edited inside a dialog) adds to the map below
// it instead of replacing it: its source gets that map already filled.
enum class MouseLayer { replace, add };
class MouseScreen {
public:
    explicit MouseScreen(MouseMapSource source, MouseLayer layer = MouseLayer::replace);
    ~MouseScreen();
    MouseScreen(const MouseScreen&) = delete;
    MouseScreen& operator=(const MouseScreen&) = delete;

private:
    size_t depth_;
};

// The keys a press means on the active screen (a page with no screen
// published: the right button is Esc, nothing else means anything).
//
// The second press of a left double click (on the same cell within
// double_click_ms) means nothing when the first one opened or closed
// a window: it was aimed at the window the first one left, so it never
// undoes what the first one did (closes the window a menu entry opened).
KeyList translate_press(const MousePress& press);

// A source every map starts from, under the screens' own (the program's
// bottom hint row, which every screen shows): their spots take its cells.
void set_base_mouse_map(MouseMapSource source);

// The map of the active screen as it is now (for tests and tools).
MouseMap active_mouse_map();

// ---- the user's choice ---------------------------------------------------

// --no-mouse, or KORVALIS_MOUSE=0 in the environment: the mouse stays the
// terminal's (its own selection without Shift); set_mouse_reporting never
// switches reporting on.
void leave_mouse_to_terminal(bool leave);
bool mouse_left_to_terminal();
// Reads KORVALIS_MOUSE (0 leaves the mouse to the terminal).
void read_mouse_environment();

}  // namespace console

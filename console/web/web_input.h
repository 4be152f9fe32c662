// The browser's key, paste and mouse events as the console's input events.
// Pure functions: no browser inside, so that they are tested natively.
//
// A key event becomes the bytes an xterm sends for the same key, and those
// go through the one key decoder of the console: every key, Alt and Ctrl
// form and typed letter (through the code-page table, a letter with no code
// dropped with the error beep) means in the page exactly what it means in a
// terminal. A paste goes through the decoder as a bracketed paste.
#pragma once
#include <string>
#include <vector>

#include "console/input/key_decoder.h"

namespace console::web {

// What the page hands over of a keydown event: KeyboardEvent.key (a named
// key such as "ArrowUp", or the character typed, in UTF-8) and the
// modifiers held.
struct BrowserKey {
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The xterm bytes of the key; empty when the key is not the programs' (a
// lone modifier, a dead key, F11, F12, a Meta shortcut, Ctrl+V which pastes):
// the page leaves those to the browser and takes every other.
std::string terminal_bytes(const BrowserKey& key);

// The key's input events (none for a key that is not the programs').
std::vector<InputEvent> key_events(const BrowserKey& key);

// Pasted text (UTF-8) as the keys of a bracketed paste, marked as pasted.
std::vector<InputEvent> paste_events(const std::string& text);

// The cell (from 1) under a point of the page: `offset` pixels from the
// page's edge along a side of `size` pixels that holds `cells` cells. A
// point outside the page gives the nearest cell.
int cell_at(double offset, double size, int cells);

// A mouse button of MouseEvent.button (0 left, 1 middle, 2 right) pressed
// or released at a cell: the terminal's SGR mouse report of it, through the
// key decoder, so a click means what it means in a terminal. Other buttons
// (back, forward) give nothing.
std::vector<InputEvent> button_events(int button, bool press, int column, int row);

// A wheel turn (WheelEvent.deltaY; negative is away from the user, up) at
// a cell, as the terminal's SGR reports of it (button 64 up, 65 down)
// decode: one report a notch (about 100 pixels or 3 lines; at least one a
// turn, at most 10).
// delta_mode is WheelEvent.deltaMode: 0 pixels, 1 lines, 2 pages.
std::vector<InputEvent> wheel_events(double delta_y, int delta_mode, int column, int row);

}  // namespace console::web

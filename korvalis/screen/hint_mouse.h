// The bottom hint row for the mouse: a click on a key name there (the yellow
// words of row 25) is that key, on every screen.
#pragma once
#include <string>

#include "console/input/keys.h"
#include "console/input/mouse.h"

// Adds the key names of row 25 as drawn to `map`; the rest of the row
// means nothing (it is never "beside the window").
void add_hint_row(console::MouseMap& map);

// The key a key name of the hints stands for ("Esc", "PgDn", "↑", a single
// capital letter; with `ctrl`, the name after "Ctrl+"): false for a word
// that names no key.
bool key_named(const std::string& name, bool ctrl, console::PcKey& key);

// Makes the hint row a part of every screen's map.
void take_hint_row_clicks();

// The pull-down entries of this folder's main menus: each dispatcher gets
// the chosen entry (MenuState::item) and returns to the pull-down, with
// last_key.code 0, or 27 to close it. The shell calls them.
#pragma once

void entry_dispatch(int item);  // Felvitel
void delete_dispatch(int item);  // Törlés

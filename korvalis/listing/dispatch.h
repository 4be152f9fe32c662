// The pull-down entries of this folder's main menus: each dispatcher gets
// the chosen entry (MenuState::item) and returns to the pull-down, with
// last_key.code 0, or 27 to close it. The shell calls them.
#pragma once

void list_dispatch(int item);  // Listázás

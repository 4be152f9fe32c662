// What the pull-down entries run: one dispatcher per main menu, each living
// with the commands it calls. Each gets the chosen entry (MenuState::item)
// and returns to the pull-down, with last_key.code 0, or 27 to close it.
#pragma once

void start_dispatch(int item);     // Start: korvalis/database/
void entry_dispatch(int item);     // Felvitel: korvalis/editing/
void delete_dispatch(int item);    // Törlés: korvalis/editing/
void list_dispatch(int item);      // Listázás: korvalis/listing/
void save_dispatch(int item);      // Mentés: korvalis/database/
void options_dispatch(int item);   // Opciók: korvalis/shell/options.cpp

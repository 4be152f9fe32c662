// What the pull-down entries run: one dispatcher per main menu, each living
// with the commands it calls. Each gets the chosen entry (MenuState::item)
// and returns to the pull-down, with last_key.code 0, or 27 to close it.
#pragma once

#include "korvalis/database/dispatch.h"  // Start, Mentés
#include "korvalis/editing/dispatch.h"   // Felvitel, Törlés
#include "korvalis/listing/dispatch.h"   // Listázás

void options_dispatch(int item);   // Opciók: korvalis/shell/options.cpp

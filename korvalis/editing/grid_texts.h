// The built-in texts of the data-entry grid: its refusals and the
// row-number dialog.
#pragma once
#include <string_view>

#include "console/text/cp437_literal.h"

namespace GridTexts {

// The grid's refusals, each shown by show_message_and_wait. first_row and last_row come from
// one-row moves and Home/End, and the page texts from PgUp/PgDn.
inline const std::string_view first_row = CP437("Ez az elsö sor!");
inline const std::string_view last_row = CP437("Ez az utolsó sor!");
inline const std::string_view first_page = CP437("Ez az elsö lap!");
inline const std::string_view last_page = CP437("Ez az utolsó lap!");
inline const std::string_view no_such_row = CP437("Nincs ilyen sorszámu sor!");
// Shown both when entry opens on an empty table and when Enter on the last field cannot add a row.
inline const std::string_view memory_full = CP437("Nem fér több adat a memóriába!");
inline const std::string_view no_layout = CP437("Mezökhossza, fejléce nincs meghatározva!");

// Title and prompt of the row-number dialog.
inline const std::string_view jump_title = CP437(" Sorszámra ugrás ");
inline const std::string_view jump_prompt = CP437("Hányadik sorba ugorjak: ");

}  // namespace GridTexts

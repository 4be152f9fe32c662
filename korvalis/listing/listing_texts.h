// The built-in texts of the Listázás menu's commands: the filter dialogs,
// the pager's refusals, the printed page titles, the sum, the count and the
// sort.
#pragma once
#include <string_view>

#include "console/text/cp437_literal.h"

namespace ListingTexts {

inline const std::string_view empty_database = CP437("Üres az adatbázis!");

// The filter kind and the mask dialog.
inline const std::string_view kind_mask = CP437("Maszkos  ");
inline const std::string_view kind_range = CP437("Sorszámos");
inline const std::string_view where_to_look = CP437("Hol keressek: ");
inline const std::string_view filter_by = CP437("Mi szerint szürjek: ");
inline const std::string_view whole_list = CP437("Ez a teljes listát jelenti!");
inline const std::string_view no_such_data = CP437("Ilyen adatok nincsenek!");

// The row-range dialog.
inline const std::string_view first_row_prompt = CP437("A kezdö sor: ");
inline const std::string_view last_row_prompt = CP437("A záro sor : ");
inline const std::string_view no_such_row = CP437("Nincs ilyen sorszámu sor!");
inline const std::string_view bad_row = CP437("Hibás sorszámu sor!");

// The pager of the mask-filtered list.
inline const std::string_view first_row = CP437("Ez az elsö sor!");
inline const std::string_view last_row = CP437("Ez az utolsó sor!");
inline const std::string_view not_in_filtered = CP437("Nincs ilyen sorszámu sor a szürt adatbázisban!");

// The printed page heading.
inline const std::string_view mask_title = CP437("Maszkossan szürt lista");
inline const std::string_view range_title = CP437("Sorszámos szürt lista");
inline const std::string_view page_suffix = CP437(". lap");

// Sum and count.
inline const std::string_view sum_of_field = CP437(". mezöben levö számok összege:");
inline const std::string_view not_a_number =
    CP437(". adat nem csak szám volt, ezért csak addig összegeztem!");
inline const std::string_view found_count = CP437(" darab ilyen adatot találtam.");

// The sort.
inline const std::string_view sort_whole = CP437("Teljes ");
inline const std::string_view sort_part = CP437("Részlet");
inline const std::string_view sort_where = CP437("Hol rendezzek:");
inline const std::string_view sort_order = CP437("Sorrend      :");
inline const std::string_view ascending = CP437(" Növekvö  ");
inline const std::string_view descending = CP437(" Csökkenö ");
inline const std::string_view sorting = CP437("Rendezek!");

}  // namespace ListingTexts

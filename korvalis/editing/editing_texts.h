// The built-in texts of the grid's editing commands: search and replace,
// marking and copying, row insertion and record deletion.
#pragma once
#include <string_view>

#include "console/text/cp437_literal.h"

namespace EditingTexts {

// Search.
inline const std::string_view search_title = CP437(" Keresés ");
// The search window's two labels. search_what is padded to 15 characters, the same width as
// replace_what and replace_with.
inline const std::string_view search_where = CP437("Hol keressek:");
inline const std::string_view search_what = CP437("Mit keressek:  ");
// Where to search: every field or one field. in_field starts with a period, so it reads after a
// field number.
inline const std::string_view all_fields = CP437("Minden mezöben");
inline const std::string_view in_field = CP437(". mezöben");
inline const std::string_view not_found = CP437("Nem találtam meg a keresett adatot!");

// Replace.
inline const std::string_view replace_title = CP437(" Csere ");
inline const std::string_view replace_where = CP437("Hol cseréljek:");
inline const std::string_view replace_ask = CP437("Kérdezzek minden cserénél: ");
// Both answers are four characters long, with "NEM " padded by a space, so writing either one over
// the other leaves no letter of it behind.
inline const std::string_view word_yes = CP437("IGEN");
inline const std::string_view word_no = CP437("NEM ");
inline const std::string_view replace_what = CP437("Mit cseréljek :");
inline const std::string_view replace_with = CP437("Mire cseréljek:");
inline const std::string_view replace_question = CP437("Kicseréljem? (I / N / Esc)");
inline const std::string_view nothing_to_replace = CP437("Nem találtam cserélendö adatot!");

// Marking, viewing, inserting.
inline const std::string_view mark_title = CP437(" Kijelölés ");
inline const std::string_view view_title = CP437(" Kijelölés megnézése ");
// The same text as the storage messages' own memory_full.
inline const std::string_view memory_full = CP437("Betelt a memória!");

// Deleting.
inline const std::string_view empty_database = CP437("Üres az adatbázis!");
inline const std::string_view delete_question = CP437("Biztos, hogy ki akarod törölni? (I \\ N)");
inline const std::string_view all_deleted = CP437("Kitörölted az egész adatbázist!");
inline const std::string_view delete_all_question =
    CP437("Biztos, hogy ki akarod az egész adatbázist törölni a memóriából? (I / N)");

}  // namespace EditingTexts

// The built-in texts of the database commands: the field definition and the
// refusal shared by the commands that need a loaded database.
#pragma once
#include <string_view>

#include "console/text/cp437_literal.h"

namespace DatabaseTexts {

inline const std::string_view not_loaded = CP437("Még nincs adatbázis betöltve!");

// Field definition: the prompts follow the field's number.
inline const std::string_view length_prompt = CP437(". mezö hossza : ");
inline const std::string_view heading_prompt = CP437(". mezö fejléce: ");
inline const std::string_view line_full = CP437("Ez már nem fér ki egy sorba!");
inline const std::string_view header_full = CP437("Betelt a fejléc!");

}  // namespace DatabaseTexts

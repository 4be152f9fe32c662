// Values between the code page of the database files and UTF-8, through
// the console's one glyph table. A korvalis field holds one line of text:
// control characters (tab, line ends) have no place in it, so an import
// treats them as characters the code page lacks.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace korvalis_data {

// Appends the UTF-8 form of code page text.
void append_utf8_of(std::string& out, std::string_view code_page);

// The text without leading and trailing blanks.
std::string_view trimmed(std::string_view text);

// UTF-8 text into code page text. A character the code page cannot hold
// (or bytes that are not UTF-8) becomes '?' when `replace` is set (counted
// in `replaced`); otherwise the conversion stops and returns false with
// `bad` describing the character.
bool to_code_page(std::string_view utf8, std::string& out, bool replace, size_t& replaced,
                  std::string& bad);

}  // namespace korvalis_data

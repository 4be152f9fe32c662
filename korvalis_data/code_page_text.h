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

// How characters the code page lacks are met, and how many were.
struct Conversion {
    bool closest = false;       // --closest: the closest letter the page has
    bool replace = false;       // --replace-unknown: '?'
    size_t closest_taken = 0;   // counts of each
    size_t replaced = 0;
    bool closest_would_do = false;  // the character that stopped the last conversion has a closest letter
};

// UTF-8 text into code page text. A character is taken only where the code
// page shows that very character (a letter with a combining accent after it
// as the one letter). Another becomes its closest letter with
// `how.closest` (one without a Latin base does not), else '?' with
// `how.replace` (bytes that are not UTF-8 too), each counted; otherwise the
// conversion stops and returns false with `bad` describing the character.
bool to_code_page(std::string_view utf8, std::string& out, Conversion& how, std::string& bad);

// What replaces the character that stopped a conversion: --closest named
// only where it has a letter for it and was not given.
std::string replace_hint(const Conversion& how);

}  // namespace korvalis_data

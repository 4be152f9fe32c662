// text/: code page 437 and its Hungarian letters, glyphs, decimals, the messages' translation.
// Code page 437 as these programs use it, to and from Unicode. Three codes
// stand for Hungarian letters: 143 shows Á, 147 ő, 150 ű.
#pragma once
#include <cstdint>
#include <string>

namespace console {

// The Unicode character shown for a code page byte (byte 0 shows blank).
char32_t cp437_to_unicode(uint8_t code);

// The code page byte for a Unicode character, or -1 when it has none. Both
// forms of the three Hungarian letters map to their code (Á and Å give 143,
// ő and ô 147, ű and û 150).
int unicode_to_cp437(char32_t ch);

// Appends the UTF-8 form of a character.
void append_utf8(std::string& out, char32_t ch);

// A code page text as UTF-8, and back. Characters with no code become '?'.
std::string cp437_to_utf8(const std::string& text);
std::string utf8_to_cp437(const std::string& text);

// Decodes one UTF-8 character at text[pos]; returns its length in bytes
// (0 when the bytes are not a complete valid sequence) and stores the
// character.
size_t decode_utf8(const std::string& text, size_t pos, char32_t& ch);

}  // namespace console

// Temporary: replaced by the full code page table.
#include "console/glyphs.h"
namespace console {
// Bytes 32 to 127 map to the same code point; every other byte, controls included, becomes a
// space.
char32_t cp437_to_unicode(uint8_t code) { return code < 128 && code >= 32 ? code : U' '; }
// Code points below 128, controls included, keep their value; any other gives -1.
int unicode_to_cp437(char32_t ch) { return ch < 128 ? static_cast<int>(ch) : -1; }
// Writes one, two or three UTF-8 bytes by size, e.g. U+00E9 gives 0xC3 0xA9.
void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) out.push_back(static_cast<char>(ch));
    else if (ch < 0x800) { out.push_back(static_cast<char>(0xC0 | (ch >> 6))); out.push_back(static_cast<char>(0x80 | (ch & 0x3F))); }
    else { out.push_back(static_cast<char>(0xE0 | (ch >> 12))); out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (ch & 0x3F))); }
}
}

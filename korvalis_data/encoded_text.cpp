// Inputs and outputs in their encodings.
#include "korvalis_data/encoded_text.h"

#include "console/text/glyphs.h"
#include "console/text/translation.h"
#include "korvalis_data/commands.h"

namespace korvalis_data {

namespace {

// The line and the character column (from 1) of a byte offset in UTF-8 or
// a one-byte code page.
struct Place {
    unsigned line = 1;
    unsigned column = 1;
};
// Counts from the start up to offset, and stops at the end of bytes if offset lies past it; a
// newline starts the next line at column 1.
Place place_of(const std::string& bytes, size_t offset, bool utf8) {
    Place p;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n') {
            ++p.line;
            p.column = 1;
        } else if (!utf8 || (b & 0xC0) != 0x80) {
            ++p.column;
        }
    }
    return p;
}

}  // namespace

std::string utf8_input(std::string bytes, const TextEncoding* given, const std::string& shown) {
    // With no --encoding the input is checked, not converted; any guess other than the two refused
    // below returns the bytes unchanged.
    if (given == nullptr) {
        const EncodingGuess g = guess_encoding(bytes);
        if (g.kind == EncodingGuess::utf16)
            throw Refusal(console::format_text(_("%s: the file is UTF-16; convert it to UTF-8 (iconv -f UTF-16 -t UTF-8) or give "
                                                 "--encoding utf-16"), shown.c_str()));
        if (g.kind == EncodingGuess::other) {
            // The first byte that breaks UTF-8 is placed by characters, not bytes.
            const Place p = place_of(bytes, g.bad_at, true);
            const std::string likely =
                g.also != nullptr ? console::format_text(_("%s or %s"), g.likely, g.also) : std::string(g.likely);
            throw Refusal(console::format_text(_("%s:%u:%u: not UTF-8 (the byte 0x%02X); most likely %s: give --encoding %s"),
                                               shown.c_str(), p.line, p.column,
                                               static_cast<unsigned char>(bytes[g.bad_at]), likely.c_str(), g.likely));
        }
        return bytes;
    }
    // With --encoding utf-8 the bytes are returned unchecked, and the reader reports whatever is
    // not UTF-8.
    if (is_utf8(*given)) return bytes;
    std::string utf8;
    size_t bad_at = 0;
    if (!to_utf8(*given, bytes, utf8, bad_at)) {
        // Lines and columns counted over raw two-byte units would be wrong, so a UTF-16 fault is
        // named by its byte number from 1 (bad_at + 1).
        if (is_utf16(*given))
            throw Refusal(console::format_text(_("%s: byte %zu: not UTF-16 (a broken or cut character)"), shown.c_str(),
                                               bad_at + 1));
        // In a one-byte code page each byte is one character, so place_of is called with utf8
        // false.
        const Place p = place_of(bytes, bad_at, false);
        throw Refusal(console::format_text(_("%s:%u:%u: the byte 0x%02X means nothing in %s"), shown.c_str(), p.line,
                                           p.column, static_cast<unsigned char>(bytes[bad_at]), given->name));
    }
    return utf8;
}

std::string encoded_output(std::string utf8, const TextEncoding& to, const std::string& shown) {
    // A UTF-8 target needs no conversion.
    if (is_utf8(to)) return utf8;
    std::string out;
    size_t bad_at = 0;
    if (!from_utf8(to, utf8, out, bad_at)) {
        // bad_at is a byte offset into the UTF-8 text. Its character is decoded again to show both
        // the character and its code point, as '€' (U+20AC).
        const Place p = place_of(utf8, bad_at, true);
        char32_t ch = 0;
        console::decode_utf8(utf8, bad_at, ch);
        std::string letter;
        console::append_utf8(letter, ch);
        throw Refusal(console::format_text(_("%s: line %u: '%s' (U+%04X) has no place in %s"), shown.c_str(), p.line,
                                           letter.c_str(), static_cast<unsigned>(ch), to.name));
    }
    return out;
}

}  // namespace korvalis_data

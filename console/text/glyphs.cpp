// Code page 437 to Unicode and back, with the three Hungarian exceptions of
// these programs (143 Á, 147 ő, 150 ű), and the UTF-8 helpers built on it.
#include "console/text/glyphs.h"

#include "console/text/cp437_table.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace console {

namespace {

// What each byte shows lives in one constexpr table (cp437_table.h), which
// also converts the built-in texts at compile time.
const auto& kGlyphs = cp437_glyphs;

// Characters outside the table that still have a code: the standard forms
// of the three Hungarian codes, and look-alikes that other code page 437
// tables use for the same byte.
constexpr std::pair<char32_t, uint8_t> kAliases[] = {
    {U'Å', 143}, {U'ô', 147}, {U'û', 150},
    {U'\u03B2', 225},  // Greek beta for ß
    {U'\u03BC', 230},  // Greek mu for the micro sign
    {U'\u2126', 234},  // ohm sign for Omega
    {U'\u2211', 228},  // n-ary sum for Sigma
    {U'\u2208', 238},  // element of for epsilon
    {U'\u03D5', 237},  // phi symbol for phi
    {U'\u2205', 237},  // empty set, drawn as phi on the PC
};

struct Reverse {
    std::vector<std::pair<char32_t, uint8_t>> sorted;  // by character
    Reverse() {
        for (int code = 1; code < 256; ++code) {
            char32_t ch = kGlyphs[code];
            if (ch >= 0x80)  // ASCII is looked up directly
                sorted.emplace_back(ch, static_cast<uint8_t>(code));
        }
        for (const auto& alias : kAliases) sorted.push_back(alias);
        std::sort(sorted.begin(), sorted.end());
    }
};

const Reverse& reverse_table() {
    static const Reverse table;
    return table;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t code) { return kGlyphs[code]; }

int unicode_to_cp437(char32_t ch) {
    // ASCII (the control codes too) is itself: text read from a file keeps
    // its line ends and tabs.
    if (ch < 0x80) return static_cast<int>(ch);
    const auto& sorted = reverse_table().sorted;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(ch, uint8_t{0}));
    if (it != sorted.end() && it->first == ch) return it->second;
    return -1;
}

void append_utf8(std::string& out, char32_t ch) {
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = 0xFFFD;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

size_t decode_utf8(const std::string& text, size_t pos, char32_t& ch) {
    if (pos >= text.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ch = lead;
        return 1;
    }
    size_t length;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        unsigned char b = byte(pos + i);
        unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
        if (b < lo || b > hi) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    ch = value;
    return length;
}

std::string cp437_to_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (unsigned char c : text) {
        // Control codes in a text (line ends, tabs) stay what they are; the
        // pictures of 0x01-0x1F and 0x7F are for the screen.
        if (c < 0x20 || c == 0x7F) out.push_back(static_cast<char>(c));
        else append_utf8(out, kGlyphs[c]);
    }
    return out;
}

std::string utf8_to_cp437(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t ch = 0;
        size_t length = decode_utf8(text, pos, ch);
        if (length == 0) {  // a byte that is not UTF-8
            out.push_back('?');
            ++pos;
            continue;
        }
        int code = unicode_to_cp437(ch);
        out.push_back(code < 0 ? '?' : static_cast<char>(code));
        pos += length;
    }
    return out;
}

}  // namespace console

// Stand-ins for the characters code page 437 lacks. Letters fall back on
// their base letter (or on the code page's own form with two dots for the
// Hungarian double acute); signs on their plain ASCII form.
#include "console/text/closest_glyph.h"

#include <cstring>

#include "console/text/glyphs.h"

namespace console {

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F, one character each.
constexpr const char* kLatin1Letters =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
constexpr const char* kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

struct Stand {
    char32_t ch;
    uint8_t code;
};

// Signs and letters whose stand-in is not their base letter.
constexpr Stand kStands[] = {
    {U'Ő', 153},  {U'Ű', 154},  // the code page's Ö and Ü: the letter with two dots
    {U'\u00A4', '*'}, {U'\u00A6', '|'}, {U'\u00A7', 'S'}, {U'\u00A8', '"'},
    {U'\u00A9', 'c'}, {U'\u00AE', 'R'}, {U'\u00AF', '-'}, {U'\u00B3', '3'},
    {U'\u00B4', '\''}, {U'\u00B6', 'P'}, {U'\u00B8', ','}, {U'\u00B9', '1'},
    {U'\u00BE', '3'}, {U'\u00D7', 'x'},
    {U'\u2010', '-'}, {U'\u2011', '-'}, {U'\u2012', '-'}, {U'\u2013', '-'},
    {U'\u2014', '-'}, {U'\u2015', '-'}, {U'\u2212', '-'},
    {U'\u2018', '\''}, {U'\u2019', '\''}, {U'\u201A', '\''}, {U'\u201B', '\''},
    {U'\u2032', '\''}, {U'\u201C', '"'}, {U'\u201D', '"'}, {U'\u201E', '"'},
    {U'\u201F', '"'}, {U'\u2033', '"'}, {U'\u2039', '<'}, {U'\u203A', '>'},
    {U'\u2026', '.'}, {U'\u2027', 250}, {U'\u20AC', 'E'}, {U'\u2122', 'T'},
    {U'\u2000', ' '}, {U'\u2001', ' '}, {U'\u2002', ' '}, {U'\u2003', ' '},
    {U'\u2004', ' '}, {U'\u2005', ' '}, {U'\u2006', ' '}, {U'\u2007', ' '},
    {U'\u2008', ' '}, {U'\u2009', ' '}, {U'\u200A', ' '}, {U'\u202F', ' '},
    {U'\u205F', ' '}, {U'\u3000', ' '},
};

bool takes_no_cell(char32_t ch) {
    return ch == 0xFEFF || ch == 0x00AD || (ch >= 0x200B && ch <= 0x200F) ||
           (ch >= 0x2060 && ch <= 0x2064) || (ch >= 0x0300 && ch <= 0x036F);
}

struct Composition {
    char32_t letter;
    char32_t mark;
    char32_t composed;
};

// Built from the precomposed letters' own decompositions: letter + mark.
constexpr Composition kCompositions[] = {
    // acute
    {U'A', 0x301, U'Á'}, {U'E', 0x301, U'É'}, {U'I', 0x301, U'Í'}, {U'O', 0x301, U'Ó'},
    {U'U', 0x301, U'Ú'}, {U'Y', 0x301, U'Ý'}, {U'a', 0x301, U'á'}, {U'e', 0x301, U'é'},
    {U'i', 0x301, U'í'}, {U'o', 0x301, U'ó'}, {U'u', 0x301, U'ú'}, {U'y', 0x301, U'ý'},
    {U'C', 0x301, U'Ć'}, {U'c', 0x301, U'ć'}, {U'N', 0x301, U'Ń'}, {U'n', 0x301, U'ń'},
    {U'S', 0x301, U'Ś'}, {U's', 0x301, U'ś'}, {U'Z', 0x301, U'Ź'}, {U'z', 0x301, U'ź'},
    // diaeresis
    {U'A', 0x308, U'Ä'}, {U'E', 0x308, U'Ë'}, {U'I', 0x308, U'Ï'}, {U'O', 0x308, U'Ö'},
    {U'U', 0x308, U'Ü'}, {U'a', 0x308, U'ä'}, {U'e', 0x308, U'ë'}, {U'i', 0x308, U'ï'},
    {U'o', 0x308, U'ö'}, {U'u', 0x308, U'ü'}, {U'y', 0x308, U'ÿ'},
    // double acute
    {U'O', 0x30B, U'Ő'}, {U'o', 0x30B, U'ő'}, {U'U', 0x30B, U'Ű'}, {U'u', 0x30B, U'ű'},
    // grave
    {U'A', 0x300, U'À'}, {U'E', 0x300, U'È'}, {U'I', 0x300, U'Ì'}, {U'O', 0x300, U'Ò'},
    {U'U', 0x300, U'Ù'}, {U'a', 0x300, U'à'}, {U'e', 0x300, U'è'}, {U'i', 0x300, U'ì'},
    {U'o', 0x300, U'ò'}, {U'u', 0x300, U'ù'},
    // circumflex
    {U'A', 0x302, U'Â'}, {U'E', 0x302, U'Ê'}, {U'I', 0x302, U'Î'}, {U'O', 0x302, U'Ô'},
    {U'U', 0x302, U'Û'}, {U'a', 0x302, U'â'}, {U'e', 0x302, U'ê'}, {U'i', 0x302, U'î'},
    {U'o', 0x302, U'ô'}, {U'u', 0x302, U'û'},
    // tilde, ring, cedilla
    {U'A', 0x303, U'Ã'}, {U'N', 0x303, U'Ñ'}, {U'O', 0x303, U'Õ'}, {U'a', 0x303, U'ã'},
    {U'n', 0x303, U'ñ'}, {U'o', 0x303, U'õ'}, {U'A', 0x30A, U'Å'}, {U'a', 0x30A, U'å'},
    {U'C', 0x327, U'Ç'}, {U'c', 0x327, U'ç'},
    // caron
    {U'C', 0x30C, U'Č'}, {U'c', 0x30C, U'č'}, {U'S', 0x30C, U'Š'}, {U's', 0x30C, U'š'},
    {U'Z', 0x30C, U'Ž'}, {U'z', 0x30C, U'ž'}, {U'E', 0x30C, U'Ě'}, {U'e', 0x30C, U'ě'},
    {U'R', 0x30C, U'Ř'}, {U'r', 0x30C, U'ř'},
};

}  // namespace

int closest_cp437(char32_t ch) {
    if (takes_no_cell(ch)) return -1;
    const int own = unicode_to_cp437(ch);
    if (own >= 0) return own;
    for (const Stand& s : kStands)
        if (s.ch == ch) return s.code;
    if (ch >= 0xC0 && ch <= 0xFF) return kLatin1Letters[ch - 0xC0];
    if (ch >= 0x100 && ch <= 0x17F) return kLatinExtendedA[ch - 0x100];
    return '?';
}

char32_t compose_accent(char32_t letter, char32_t mark) {
    for (const Composition& c : kCompositions)
        if (c.letter == letter && c.mark == mark) return c.composed;
    return 0;
}

}  // namespace console

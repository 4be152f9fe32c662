/*
 * Turns an article's bytes into one byte per screen cell. article_is_utf8 picks the reading, and
 * article_in_code_page decodes UTF-8 with console::decode_utf8 and maps each character through
 * console::closest_cp437. A combining accent is folded into the letter before it with
 * console::compose_accent. Every result passes through keep_lines, so no converted character
 * becomes a byte that the line store splits or stops on.
 */
#include "magreader/article_text.h"

#include "console/text/closest_glyph.h"
#include "console/text/glyphs.h"

namespace magreader {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

bool starts_with_mark(std::string_view bytes) {
    return bytes.substr(0, byte_order_mark.size()) == byte_order_mark;
}

// The bytes that give an article its lines and its end.
uint8_t keep_lines(uint8_t code) {
    switch (code) {
        case 0x0A: return 0x08;  // ◙ as ◘
        case 0x0D: return 0x0E;  // ♪ as ♫
        case 0x1A: return 0x10;  // → as ►
        default: return code;
    }
}

}  // namespace

bool article_is_utf8(std::string_view bytes) {
    // A mark alone is enough: what follows is then converted even where it is not valid UTF-8.
    if (starts_with_mark(bytes)) return true;
    const std::string text(bytes);
    bool high = false;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t ch = 0;
        const size_t length = console::decode_utf8(text, pos, ch);
        // One invalid sequence anywhere makes the whole file code page bytes.
        if (length == 0) return false;
        if (length > 1) high = true;
        pos += length;
    }
    // Valid text that is all ASCII gives false, and the bytes come back unchanged, which is the
    // same text either way.
    return high;
}

std::string article_in_code_page(std::string_view bytes) {
    if (!article_is_utf8(bytes)) return std::string(bytes);
    if (starts_with_mark(bytes)) bytes.remove_prefix(byte_order_mark.size());
    const std::string text(bytes);
    std::string out;
    out.reserve(text.size());
    char32_t last_letter = 0;  // the character behind out.back(), for a combining accent
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t ch = 0;
        size_t length = console::decode_utf8(text, pos, ch);
        if (length == 0) {  // only after a mark: the rest need not be UTF-8
            ch = U'\uFFFD';
            length = 1;
        }
        pos += length;
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
            last_letter = ch;
            continue;
        }
        // last_letter is set only after a push_back, so out.back() exists whenever it is nonzero.
        if (last_letter != 0) {
            const char32_t composed = console::compose_accent(last_letter, ch);
            if (composed != 0) {
                out.back() = static_cast<char>(keep_lines(
                    static_cast<uint8_t>(console::closest_cp437(composed))));
                // Cleared so a second accent is not composed onto a letter that has already taken
                // one.
                last_letter = 0;
                continue;
            }
        }
        const int code = console::closest_cp437(ch);
        // last_letter stays as it was, so an accent after an uncelled character still reaches the
        // letter before.
        if (code < 0) continue;  // takes no cell
        out.push_back(static_cast<char>(keep_lines(static_cast<uint8_t>(code))));
        last_letter = ch;
    }
    return out;
}

}  // namespace magreader

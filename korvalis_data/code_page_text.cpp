// Conversions of values between the code page and UTF-8.
#include "korvalis_data/code_page_text.h"

#include <array>
#include <cstdio>

#include "console/text/closest_glyph.h"
#include "console/text/glyphs.h"
#include "console/text/translation.h"

namespace korvalis_data {

namespace {

// The UTF-8 of each code page byte, made once from the glyph table.
struct Utf8Table {
    std::array<std::string, 256> of;
    Utf8Table() {
        for (int c = 0; c < 256; ++c) console::append_utf8(of[c], console::cp437_to_unicode(static_cast<uint8_t>(c)));
    }
};

const Utf8Table& utf8_table() {
    static const Utf8Table table;
    return table;
}

}  // namespace

void append_utf8_of(std::string& out, std::string_view code_page) {
    const Utf8Table& t = utf8_table();
    for (char c : code_page) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 && b >= 0x20) out.push_back(c);
        else out += t.of[b];
    }
}

std::string_view trimmed(std::string_view text) {
    size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ') ++a;
    while (b > a && text[b - 1] == ' ') --b;
    return text.substr(a, b - a);
}

namespace {

// The code page's own byte for a character: only where the page shows that
// very character. The glyph table also gives 147 for ô, 150 for û, 143 for
// Å and 225 for β (what typed keys of the Hungarian layout need), but those
// bytes show ő, ű, Á and ß: taken in, they would change the letter.
int exact_code(char32_t ch) {
    const int code = console::unicode_to_cp437(ch);
    if (code < 0 || console::cp437_to_unicode(static_cast<uint8_t>(code)) != ch) return -1;
    return code;
}

// The plain letter under an accented one (ô o, Å A), or -1.
int base_letter(char32_t ch) {
    static const char32_t marks[] = {0x300, 0x301, 0x302, 0x303, 0x308, 0x30A, 0x30B, 0x30C, 0x327};
    for (char32_t letter = U'A'; letter <= U'z'; ++letter)
        for (char32_t mark : marks)
            if (console::compose_accent(letter, mark) == ch) return static_cast<int>(letter);
    return -1;
}

// The closest letter the page has for a Latin letter it lacks (Ő Ö, ø o,
// ł l, ô ő), a combining mark or a sign that takes no cell dropped (-2);
// -1 for a character with no Latin base (Greek, Cyrillic, CJK ...).
int closest_code(char32_t ch) {
    const bool latin = ch < 0x250 || (ch >= 0x1E00 && ch <= 0x1EFF) || (ch >= 0x2000 && ch <= 0x206F) ||
                       ch == 0x20AC || ch == 0x2122 || ch == 0x3000 || ch == 0xFEFF;
    if (!latin) return -1;
    const int code = console::closest_cp437(ch);
    if (code == -1) return -2;
    if (code == '?' && ch != U'?') return -1;
    // The glyph table's own byte for ô, û, Å shows ő, ű, Á on the screen:
    // the letter without its accent is closer to what was written.
    if (code >= 0x80 && console::unicode_to_cp437(ch) == code) return base_letter(ch);
    return code;
}

bool hint_closest(char32_t ch, size_t length) { return length != 0 && ch >= 0x80 && closest_code(ch) != -1; }

void describe(char32_t ch, size_t length, unsigned char byte, std::string& bad) {
    if (length == 0) {
        bad = console::format_text(_("the byte 0x%02X, which is not UTF-8"), byte);
    } else if (ch < 0x20 || ch == 0x7F) {
        bad = console::format_text(_("the control character U+%04X (a field holds one line)"),
                                   static_cast<unsigned>(ch));
    } else {
        std::string shown;
        console::append_utf8(shown, ch);
        bad = console::format_text(_("'%s' (U+%04X), which the code page lacks"), shown.c_str(),
                                   static_cast<unsigned>(ch));
    }
}

}  // namespace

bool to_code_page(std::string_view utf8, std::string& out, Conversion& how, std::string& bad) {
    const std::string s(utf8);
    size_t pos = 0;
    char32_t last = 0;  // the last character taken as it is, for an accent after it
    while (pos < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos]);
        if (b >= 0x20 && b < 0x7F) {
            out.push_back(s[pos++]);
            last = b;
            continue;
        }
        char32_t ch = 0;
        const size_t length = console::decode_utf8(s, pos, ch);
        int code = -1;
        if (length != 0 && ch >= 0x80) {
            code = exact_code(ch);
            // A letter and its combining accent (text from macOS) as the one
            // letter they write.
            if (code < 0 && ch >= 0x300 && ch <= 0x36F && last != 0 && !out.empty()) {
                const char32_t composed = console::compose_accent(last, ch);
                const int one = composed != 0 ? exact_code(composed) : -1;
                if (one >= 0) {
                    out.back() = static_cast<char>(one);
                    last = 0;
                    pos += length;
                    continue;
                }
            }
        }
        if (code >= 0) {
            out.push_back(static_cast<char>(code));
            last = ch;
            pos += length;
            continue;
        }
        last = 0;
        const int near = how.closest && length != 0 && ch >= 0x80 ? closest_code(ch) : -1;
        if (near != -1) {
            if (near >= 0) out.push_back(static_cast<char>(near));
            ++how.closest_taken;
            pos += length;
            continue;
        }
        if (!how.replace) {
            describe(ch, length, b, bad);
            how.closest_would_do = !how.closest && hint_closest(ch, length);
            return false;
        }
        out.push_back('?');
        ++how.replaced;
        pos += length == 0 ? 1 : length;
    }
    return true;
}

std::string replace_hint(const Conversion& how) {
    return how.closest_would_do ? _("--closest or --replace-unknown replaces it") : _("--replace-unknown replaces it");
}

}  // namespace korvalis_data

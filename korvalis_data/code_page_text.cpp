// Conversions of values between the code page and UTF-8.
#include "korvalis_data/code_page_text.h"

#include <array>
#include <cstdio>

#include "console/glyphs.h"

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

bool to_code_page(std::string_view utf8, std::string& out, bool replace, size_t& replaced, std::string& bad) {
    const std::string s(utf8);
    size_t pos = 0;
    while (pos < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos]);
        if (b >= 0x20 && b < 0x7F) {
            out.push_back(s[pos++]);
            continue;
        }
        char32_t ch = 0;
        const size_t length = console::decode_utf8(s, pos, ch);
        int code = -1;
        if (length != 0 && ch >= 0x80) code = console::unicode_to_cp437(ch);
        if (code < 0) {
            if (!replace) {
                char text[64];
                if (length == 0) {
                    std::snprintf(text, sizeof text, "the byte 0x%02X, which is not UTF-8", b);
                } else if (ch < 0x20 || ch == 0x7F) {
                    std::snprintf(text, sizeof text, "the control character U+%04X (a field holds one line)",
                                  static_cast<unsigned>(ch));
                } else {
                    std::string shown;
                    console::append_utf8(shown, ch);
                    std::snprintf(text, sizeof text, "'%s' (U+%04X), which the code page lacks", shown.c_str(),
                                  static_cast<unsigned>(ch));
                }
                bad = text;
                return false;
            }
            out.push_back('?');
            ++replaced;
            pos += length == 0 ? 1 : length;
            continue;
        }
        out.push_back(static_cast<char>(code));
        pos += length;
    }
    return true;
}

}  // namespace korvalis_data

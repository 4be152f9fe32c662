// Control bytes and broken UTF-8 escaped for the terminal.
#include "console/text/message_text.h"

#include <cstdint>
#include <cstdio>

namespace console {

namespace {

// The length of the well-formed UTF-8 character at text[i] (RFC 3629: no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0.
size_t character_length(std::string_view text, size_t i, uint32_t& code) {
    // Bytes are read as unsigned so the comparisons with 0x80 and above hold whatever the
    // signedness of char.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b = byte(i);
    size_t n = 0;
    uint32_t lowest = 0;
    if (b < 0x80) {
        code = b;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are refused because they could only begin overlong forms; `lowest`
    // is the smallest code point each length may carry.
    if (b >= 0xC2 && b <= 0xDF) { n = 2; code = b & 0x1Fu; lowest = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 3; code = b & 0x0Fu; lowest = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 4; code = b & 0x07u; lowest = 0x10000; }
    else return 0;
    // A sequence cut short by the end of the text gives 0, so only its lead byte is escaped.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is refused as overlong.
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

bool is_control(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

void append_escaped(std::string& out, uint8_t b) {
    static const char hex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
}

}  // namespace

std::string printable_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t code = 0;
        const size_t n = character_length(text, i, code);
        // Only the bad lead byte is escaped, and scanning resumes at the next byte, so a valid
        // character after a stray byte stays intact.
        if (n == 0) {
            append_escaped(out, static_cast<uint8_t>(text[i]));
            ++i;
            continue;
        }
        // A C1 control such as C2 9B is found only on its decoded code point, and each of its
        // bytes is then escaped.
        if (is_control(code))
            for (size_t k = 0; k < n; ++k) append_escaped(out, static_cast<uint8_t>(text[i + k]));
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

void print_message(const char* program, std::string_view message) {
    std::fprintf(stderr, "%s: %s\n", program, printable_text(message).c_str());
}

}  // namespace console

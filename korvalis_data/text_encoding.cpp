// The encodings through iconv, and the guess at an unnamed one.
#include "korvalis_data/text_encoding.h"

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstring>
#include <limits>

namespace korvalis_data {

namespace {

// The order is the order of the help text; utf-8 first.
const TextEncoding encodings[] = {
    {"utf-8", "UTF-8", 0},       {"cp1250", "CP1250", 0xC8}, {"iso-8859-2", "ISO-8859-2", 0},
    {"cp852", "CP852", 0x64},    {"cp437", "CP437", 0x01},   {"latin1", "ISO-8859-1", 0},
    {"utf-16", "UTF-16", 0},     {"cp1252", "CP1252", 0x03}, {"cp850", "CP850", 0x02},
};
constexpr size_t encoding_count = sizeof encodings / sizeof encodings[0];

// Other spellings of the names, lower case, without '-' and '_'.
struct Alias {
    const char* spelling;
    const char* name;
};
const Alias aliases[] = {
    {"utf8", "utf-8"},           {"windows1250", "cp1250"},    {"win1250", "cp1250"},  {"iso88592", "iso-8859-2"},
    {"latin2", "iso-8859-2"},    {"ibm852", "cp852"},          {"ibm437", "cp437"},    {"dos", "cp437"},
    {"iso88591", "latin1"},      {"utf16", "utf-16"},          {"windows1252", "cp1252"}, {"ansi", "cp1252"},
    {"ibm850", "cp850"},
};

// Further marks seen in dBase headers for the pages held here.
struct Mark {
    uint8_t mark;
    const char* name;
};
const Mark other_marks[] = {{0x57, "cp1252"}, {0x58, "cp1252"}, {0x59, "cp1252"}, {0x1B, "cp437"}};

std::string squeezed_lower(std::string_view name) {
    std::string s;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        s.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
    return s;
}

const TextEncoding* by_name(const char* name) {
    for (const TextEncoding& e : encodings)
        if (std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

// One iconv conversion of the whole input; false at a byte sequence that
// cannot be converted (or one cut short by the end), with its offset.
bool convert(const char* to, const char* from, std::string_view in, std::string& out, size_t& bad_at) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        bad_at = 0;
        return false;
    }
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    const size_t start = out.size();
    out.resize(start + in.size() * 2 + 16);
    size_t written = start;
    bool ok = true;
    while (in_left > 0) {
        char* out_ptr = &out[written];
        size_t out_left = out.size() - written;
        const size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        written = static_cast<size_t>(out_ptr - out.data());
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false;  // EILSEQ or EINVAL
        break;
    }
    iconv_close(cd);
    out.resize(written);
    bad_at = static_cast<size_t>(in_ptr - in.data());
    return ok;
}

// The offset of the first byte that does not belong to well-formed UTF-8
// (no overlong forms, no surrogates, nothing past U+10FFFF), or npos.
size_t first_non_utf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) len = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return i;
        }
        if (i + len > n) return i;
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b1 < lo || b1 > hi) return i;
        for (size_t k = 2; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
        i += len;
    }
    return std::string_view::npos;
}

// UTF-16 without a byte order mark: the zero bytes of its ASCII letters
// fall on odd offsets (little-endian) or even ones (big-endian).
enum class Utf16Order { none, little, big };
Utf16Order zero_byte_order(std::string_view s) {
    const size_t n = std::min<size_t>(s.size() & ~static_cast<size_t>(1), 512);
    size_t even = 0, odd = 0;
    for (size_t i = 0; i < n; ++i)
        if (s[i] == 0) ++(i % 2 == 0 ? even : odd);
    const size_t pairs = n / 2;
    if (pairs < 2) return Utf16Order::none;
    if (odd * 2 > pairs && even * 8 < pairs) return Utf16Order::little;
    if (even * 2 > pairs && odd * 8 < pairs) return Utf16Order::big;
    return Utf16Order::none;
}

// The letters of Hungarian text with accents, which a code page that fits
// the file shows for its bytes over 127.
bool hungarian_letter(char32_t c) {
    static const char32_t letters[] = {U'á', U'é', U'í', U'ó', U'ö', U'ő', U'ú', U'ü', U'ű',
                                       U'Á', U'É', U'Í', U'Ó', U'Ö', U'Ő', U'Ú', U'Ü', U'Ű'};
    for (char32_t l : letters)
        if (l == c) return true;
    return false;
}

// The character a code page shows for each byte over 127 (0: none).
std::array<char32_t, 128> upper_half(const char* iconv_name) {
    std::array<char32_t, 128> shown{};
    iconv_t cd = iconv_open("UTF-32LE", iconv_name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return shown;
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        char* in_ptr = &in;
        char* out_ptr = reinterpret_cast<char*>(out);
        size_t in_left = 1, out_left = 4;
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<size_t>(-1) && out_left == 0)
            shown[b - 0x80] = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return shown;
}

}  // namespace

const TextEncoding* text_encodings(size_t& count) {
    count = encoding_count;
    return encodings;
}

const TextEncoding& utf8_encoding() { return encodings[0]; }

const TextEncoding* find_encoding(std::string_view name) {
    const std::string want = squeezed_lower(name);
    for (const TextEncoding& e : encodings)
        if (squeezed_lower(e.name) == want) return &e;
    for (const Alias& a : aliases)
        if (want == a.spelling) return by_name(a.name);
    return nullptr;
}

std::string encoding_names() {
    std::string names;
    for (size_t i = 0; i < encoding_count; ++i) {
        if (i > 0) names += i + 1 == encoding_count ? " or " : ", ";
        names += encodings[i].name;
    }
    return names;
}

const TextEncoding* encoding_of_dbf_mark(uint8_t mark) {
    if (mark == 0) return nullptr;
    for (const TextEncoding& e : encodings)
        if (e.dbf_mark == mark) return &e;
    for (const Mark& m : other_marks)
        if (m.mark == mark) return by_name(m.name);
    return nullptr;
}

bool to_utf8(const TextEncoding& from, std::string_view bytes, std::string& utf8, size_t& bad_at) {
    if (is_utf8(from)) {
        const size_t skip = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        const size_t bad = first_non_utf8(bytes.substr(skip));
        const size_t good = bad == std::string_view::npos ? bytes.size() - skip : bad;
        utf8.append(bytes.data() + skip, good);
        bad_at = skip + good;
        return bad == std::string_view::npos;
    }
    if (!is_utf16(from)) return convert("UTF-8", from.iconv_name, bytes, utf8, bad_at);
    size_t skip = 0;
    const char* order = "UTF-16LE";
    if (bytes.substr(0, 2) == "\xFF\xFE") skip = 2;
    else if (bytes.substr(0, 2) == "\xFE\xFF") skip = 2, order = "UTF-16BE";
    else if (zero_byte_order(bytes) == Utf16Order::big) order = "UTF-16BE";
    const bool ok = convert("UTF-8", order, bytes.substr(skip), utf8, bad_at);
    bad_at += skip;
    return ok;
}

bool from_utf8(const TextEncoding& to, std::string_view utf8, std::string& out, size_t& bad_at) {
    if (is_utf8(to)) {
        const size_t bad = first_non_utf8(utf8);
        out.append(utf8.data(), bad == std::string_view::npos ? utf8.size() : bad);
        bad_at = bad == std::string_view::npos ? utf8.size() : bad;
        return bad == std::string_view::npos;
    }
    if (!is_utf16(to)) return convert(to.iconv_name, "UTF-8", utf8, out, bad_at);
    out += "\xFF\xFE";
    return convert("UTF-16LE", "UTF-8", utf8, out, bad_at);
}

EncodingGuess guess_encoding(std::string_view bytes) {
    EncodingGuess g;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
        zero_byte_order(bytes) != Utf16Order::none) {
        g.kind = EncodingGuess::utf16;
        return g;
    }
    g.bad_at = first_non_utf8(bytes);
    if (g.bad_at == std::string_view::npos) return g;
    g.kind = EncodingGuess::other;
    // Each candidate scores the bytes over 127 that it shows as letters,
    // the letters of Hungarian three times, less those it shows as
    // controls or box drawing; the first of the best wins, so that
    // the Windows page goes before DOS ones and Hungarian before Western.
    std::array<size_t, 128> count{};
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) ++count[static_cast<unsigned char>(c) - 0x80];
    static const char* const candidates[] = {"cp1250", "cp852", "latin1", "cp437"};
    // A file whose bytes over 127 no page shows as letters still gets the
    // first page named.
    long best = std::numeric_limits<long>::min();
    for (const char* name : candidates) {
        const std::array<char32_t, 128> shown = upper_half(by_name(name)->iconv_name);
        long score = 0;
        for (size_t b = 0; b < 128; ++b) {
            if (count[b] == 0) continue;
            const char32_t c = shown[b];
            const bool letter = (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
            const bool typography = c >= 0x2000 && c <= 0x20FF;  // „ ” – € of the Windows pages
            score += static_cast<long>(count[b]) * (hungarian_letter(c) ? 3 : letter ? 1 : typography ? 0 : -1);
        }
        if (score > best) {
            best = score;
            g.likely = name;
        }
    }
    // cp1250 and iso-8859-2 share the letters of Hungarian; only bytes 128
    // to 159 (signs in cp1250, controls in iso-8859-2) tell them apart.
    if (std::strcmp(g.likely, "cp1250") == 0) {
        bool windows_signs = false;
        for (size_t b = 0; b < 0x20; ++b) windows_signs = windows_signs || count[b] > 0;
        if (!windows_signs) g.also = "iso-8859-2";
    }
    return g;
}

}  // namespace korvalis_data

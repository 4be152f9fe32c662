// How long each ESC/P control sequence is, so that a sequence the
// interpreter does not act on is skipped whole and its parameters or its
// graphics data never print as text.
#include <cstdint>
#include <string_view>

#include "korvalis_print/printed_pages.h"

namespace korvalis_print {
namespace {

constexpr size_t cut = 0;

uint8_t at(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }

// Parameter bytes after ESC and the command byte, for the commands of fixed
// length; -1 for those whose length depends on their parameters.
int fixed_parameters(uint8_t command) {
    switch (command) {
        // no parameters
        case '@': case 'E': case 'F': case 'G': case 'H': case 'T': case 'M': case 'P':
        case 'g': case '4': case '5': case '0': case '1': case '2': case '6': case '7':
        case '8': case '9': case '<': case 'O': case '#': case '=': case '>':
        case 0x04: case 0x05: case 0x0E: case 0x0F:
            return 0;
        // one parameter
        case 'x': case 'p': case 'W': case 'w': case 'S': case '-': case '_': case 'R':
        case '!': case '3': case 'A': case '+': case 'J': case 'j': case 'N': case 'Q':
        case 'l': case 'k': case 'a': case 't': case 'U': case ' ': case 'I': case 'i':
        case 'm': case 'q': case '/': case 's': case 'r': case '%': case 'h': case 0x19:
            return 1;
        case '$': case '\\': case 'e': case 'f': case 'c': case '?':
            return 2;
        case 'X': case ':':
            return 3;
        default:
            return -1;
    }
}

// ESC D, ESC B: a list of positions ended by NUL (at most `most` of them).
size_t nul_terminated(std::string_view b, size_t start, size_t most) {
    for (size_t i = start; i < b.size(); ++i)
        if (at(b, i) == 0 || i - start == most) return i + 1;
    return cut;
}

// Bit-image data: `columns` columns of `per_column` bytes after `header`.
size_t with_data(std::string_view b, size_t header, size_t columns, size_t per_column) {
    const size_t total = header + columns * per_column;
    return total <= b.size() ? total : cut;
}

size_t little_endian(std::string_view b, size_t i) { return at(b, i) + 256u * at(b, i + 1); }

// ESC * m nL nH: 8-dot modes send one byte a column, 24-dot three, 48-dot six.
size_t bit_image(std::string_view b) {
    if (b.size() < 5) return cut;
    const uint8_t m = at(b, 2);
    const size_t per_column = m >= 64 ? 6 : m >= 32 ? 3 : 1;
    return with_data(b, 5, little_endian(b, 3), per_column);
}

// ESC & NUL n m, then for each character from n to m: a0 a1 a2 and a1
// columns of three bytes (the 24-pin form).
size_t user_characters(std::string_view b) {
    if (b.size() < 5) return cut;
    const int first = at(b, 3), last = at(b, 4);
    size_t i = 5;
    for (int c = first; c <= last; ++c) {
        if (i + 3 > b.size()) return cut;
        i += 3 + 3u * at(b, i + 1);
    }
    return i <= b.size() ? i : cut;
}

// ESC . c v h m nL nH: m rows of raster graphics, each ceil(width / 8)
// bytes, plain (c = 0) or run-length coded (c = 1).
size_t raster_graphics(std::string_view b) {
    if (b.size() < 8) return cut;
    const uint8_t mode = at(b, 2);
    const size_t bytes = at(b, 5) * ((little_endian(b, 6) + 7) / 8);
    if (mode == 0) return with_data(b, 8, bytes, 1);
    if (mode != 1) return 8;  // a coding we cannot measure: the header only
    size_t i = 8, decoded = 0;
    while (decoded < bytes) {
        if (i >= b.size()) return cut;
        const uint8_t counter = at(b, i);
        if (counter < 128) {
            i += 1 + counter + 1u;
            decoded += counter + 1u;
        } else {
            i += 2;
            decoded += 257u - counter;
        }
    }
    return i <= b.size() ? i : cut;
}

}  // namespace

size_t escape_length(std::string_view b) {
    if (b.size() < 2) return cut;
    const uint8_t command = at(b, 1);
    const int fixed = fixed_parameters(command);
    if (fixed >= 0) return b.size() >= 2u + fixed ? 2u + fixed : cut;
    switch (command) {
        case 0x1B:  // a second ESC starts a sequence of its own
            return 1;
        case 'C':  // ESC C n (lines) or ESC C NUL n (inches)
            if (b.size() < 3) return cut;
            if (at(b, 2) != 0) return 3;
            return b.size() >= 4 ? 4 : cut;
        case 'D':
            return nul_terminated(b, 2, 32);
        case 'B':
            return nul_terminated(b, 2, 16);
        case 'b':  // ESC b channel, then vertical tabs ended by NUL
            return nul_terminated(b, 3, 16);
        case '*':
            return bit_image(b);
        case 'K': case 'L': case 'Y': case 'Z':
            return b.size() < 4 ? cut : with_data(b, 4, little_endian(b, 2), 1);
        case '^':  // 9-pin: two bytes a column
            return b.size() < 5 ? cut : with_data(b, 5, little_endian(b, 3), 2);
        case '(':  // ESC ( X nL nH and nL + 256 nH bytes
            return b.size() < 5 ? cut : with_data(b, 5, little_endian(b, 3), 1);
        case '&':
            return user_characters(b);
        case '.':
            return raster_graphics(b);
        default:  // unknown: ESC and its command byte
            return 2;
    }
}

}  // namespace korvalis_print

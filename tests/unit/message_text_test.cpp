// Messages made safe for a terminal: each case a text and what is shown.
#include <gtest/gtest.h>

#include <string>

#include "console/text/message_text.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string shown;
};

// Bytes below 32, DEL, the C1 controls U+0080 to U+009F and every byte that is not part of valid
// UTF-8 are shown as \x and two lower-case hex digits. A truncated, overlong, surrogate or
// out-of-range sequence is escaped byte by byte, while valid characters from U+00A0 up, four-byte
// ones included, pass through.
const Case cases[] = {
    {"plain text and Hungarian letters", "in.csv: \xC5\x91rs\xC3\xA9g", "in.csv: \xC5\x91rs\xC3\xA9g"},
    {"window title sequence", "A\x1B]2;pwned\x07", "A\\x1b]2;pwned\\x07"},
    {"line end and tab", "a\nb\tc\r", "a\\x0ab\\x09c\\x0d"},
    {"NUL inside", std::string("a\0b", 3), "a\\x00b"},
    {"DEL", "a\x7F", "a\\x7f"},
    {"C1 CSI as UTF-8", "\xC2\x9B" "31m", "\\xc2\\x9b31m"},
    {"last C1 and first after it", "\xC2\x9F\xC2\xA0", "\\xc2\\x9f\xC2\xA0"},
    {"Latin-1 byte", "caf\xE9", "caf\\xe9"},
    {"bare C1 byte", "\x9B" "2J", "\\x9b2J"},
    {"cut sequence at the end", "x\xC5", "x\\xc5"},
    {"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
    {"overlong in three bytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"four-byte character kept", "\xF0\x9F\x93\x96", "\xF0\x9F\x93\x96"},
    {"lead byte before ASCII", "\xE2(x", "\\xe2(x"},
};

// A lead byte whose continuation is missing is escaped alone and the ASCII after it is kept, as
// the last case shows.
TEST(PrintableText, EscapesControlsAndBrokenUtf8) {
    for (const Case& c : cases) EXPECT_EQ(console::printable_text(c.text), c.shown) << c.name;
}

}  // namespace

/*
 * Tests the console glyph layer, which maps the 256 PC code-page bytes to the Unicode characters
 * the PC screen showed and maps characters back to codes. cp437_to_unicode gives control codes
 * their screen pictures, and unicode_to_cp437 returns an int code, or -1 when a character has
 * none. Some look-alike letters also fold onto a code. The UTF-8 tests pin down how append_utf8
 * builds bytes and how decode_utf8 reads one character at an offset and returns its byte count.
 * The text tests require a question mark for anything without a code, and raw tab and line-end
 * bytes in both directions.
 */
#include <gtest/gtest.h>

#include <set>

#include "console/text/glyphs.h"

using console::cp437_to_unicode;
using console::unicode_to_cp437;

TEST(Glyphs, EveryCodeRoundTripsThroughUnicode) {
    // Byte 0 shows blank, so it comes back as the space; every other code
    // shows a character of its own that leads back to it.
    EXPECT_EQ(cp437_to_unicode(0), U' ');
    // The set catches two codes sharing one character, which would make the reverse lookup
    // ambiguous; the loop starts at 1 because byte 0 and byte 32 both show a space.
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        char32_t ch = cp437_to_unicode(static_cast<uint8_t>(code));
        EXPECT_TRUE(seen.insert(ch).second) << "code " << code << " shares its glyph";
        // Comparing against the int code also rules out the -1 that unicode_to_cp437 returns for
        // an unknown character.
        EXPECT_EQ(unicode_to_cp437(ch), code) << "code " << code;
    }
}

TEST(Glyphs, ControlCodesShowAsThePcShowsThem) {
    // Indexed by code, so low[0] is the blank of byte 0 and low[27] is the arrow that stands in
    // for Esc.
    const char32_t low[32] = {U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
                              U'♂', U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
                              U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
    for (int code = 0; code < 32; ++code) EXPECT_EQ(cp437_to_unicode(code), low[code]) << code;
    // DEL is the one code above 31 that has a picture; the printable ASCII bytes around it stay
    // themselves.
    EXPECT_EQ(cp437_to_unicode(0x7F), U'⌂');
    EXPECT_EQ(cp437_to_unicode('A'), U'A');
    EXPECT_EQ(cp437_to_unicode('~'), U'~');
}

// Codes 143, 147 and 150 show Á, ő and ű, yet Å, ô and û still lead back to those codes, so each
// code accepts two characters.
TEST(Glyphs, TheThreeHungarianLettersBothWays) {
    EXPECT_EQ(cp437_to_unicode(143), U'Á');
    EXPECT_EQ(cp437_to_unicode(147), U'ő');
    EXPECT_EQ(cp437_to_unicode(150), U'ű');
    EXPECT_EQ(unicode_to_cp437(U'Á'), 143);
    EXPECT_EQ(unicode_to_cp437(U'Å'), 143);
    EXPECT_EQ(unicode_to_cp437(U'ő'), 147);
    EXPECT_EQ(unicode_to_cp437(U'ô'), 147);
    EXPECT_EQ(unicode_to_cp437(U'ű'), 150);
    EXPECT_EQ(unicode_to_cp437(U'û'), 150);
}

// These letters have codes of their own, so only the lookup from Unicode is checked.
TEST(Glyphs, OtherHungarianLetters) {
    EXPECT_EQ(unicode_to_cp437(U'á'), 160);
    EXPECT_EQ(unicode_to_cp437(U'é'), 130);
    EXPECT_EQ(unicode_to_cp437(U'É'), 144);
    EXPECT_EQ(unicode_to_cp437(U'í'), 161);
    EXPECT_EQ(unicode_to_cp437(U'ó'), 162);
    EXPECT_EQ(unicode_to_cp437(U'ö'), 148);
    EXPECT_EQ(unicode_to_cp437(U'Ö'), 153);
    EXPECT_EQ(unicode_to_cp437(U'ú'), 163);
    EXPECT_EQ(unicode_to_cp437(U'ü'), 129);
    EXPECT_EQ(unicode_to_cp437(U'Ü'), 154);
}

TEST(Glyphs, BoxDrawingAndBlocks) {
    EXPECT_EQ(cp437_to_unicode(0xB3), U'│');
    EXPECT_EQ(cp437_to_unicode(0xC4), U'─');
    EXPECT_EQ(cp437_to_unicode(0xDA), U'┌');
    EXPECT_EQ(cp437_to_unicode(0xBF), U'┐');
    EXPECT_EQ(cp437_to_unicode(0xC0), U'└');
    EXPECT_EQ(cp437_to_unicode(0xD9), U'┘');
    EXPECT_EQ(cp437_to_unicode(0xC9), U'╔');
    EXPECT_EQ(cp437_to_unicode(0xBB), U'╗');
    EXPECT_EQ(cp437_to_unicode(0xC8), U'╚');
    EXPECT_EQ(cp437_to_unicode(0xBC), U'╝');
    EXPECT_EQ(cp437_to_unicode(0xCD), U'═');
    EXPECT_EQ(cp437_to_unicode(0xBA), U'║');
    EXPECT_EQ(cp437_to_unicode(0xCE), U'╬');
    EXPECT_EQ(cp437_to_unicode(0xC5), U'┼');
    EXPECT_EQ(cp437_to_unicode(0xD8), U'╪');
    EXPECT_EQ(cp437_to_unicode(0xB0), U'░');
    EXPECT_EQ(cp437_to_unicode(0xB1), U'▒');
    EXPECT_EQ(cp437_to_unicode(0xB2), U'▓');
    EXPECT_EQ(cp437_to_unicode(0xDB), U'█');
    EXPECT_EQ(cp437_to_unicode(0xDC), U'▄');
    EXPECT_EQ(cp437_to_unicode(0xDF), U'▀');
    EXPECT_EQ(cp437_to_unicode(0xFE), U'■');
    // 0xFF is a no-break space rather than U+0020, which keeps it apart from code 32 in the
    // round-trip test.
    EXPECT_EQ(cp437_to_unicode(0xFF), U'\u00A0');
    EXPECT_EQ(cp437_to_unicode(0xE1), U'ß');
    EXPECT_EQ(cp437_to_unicode(0xF8), U'°');
    EXPECT_EQ(unicode_to_cp437(U'╬'), 0xCE);
    // β is accepted for 0xE1 even though that code displays as ß.
    EXPECT_EQ(unicode_to_cp437(U'β'), 0xE1);
}

// Only the lowercase ő and ű have codes, so the capitals get -1.
TEST(Glyphs, CharactersWithoutACode) {
    EXPECT_EQ(unicode_to_cp437(U'ж'), -1);
    EXPECT_EQ(unicode_to_cp437(U'€'), -1);
    EXPECT_EQ(unicode_to_cp437(U'Ő'), -1);
    EXPECT_EQ(unicode_to_cp437(U'Ű'), -1);
    EXPECT_EQ(unicode_to_cp437(0x1F600), -1);
    // U+0080 gets no code even though byte 0x80 exists, because that byte shows a different
    // character.
    EXPECT_EQ(unicode_to_cp437(0x80), -1);
}

// Codes 0 to 31 come back as themselves here, although cp437_to_unicode shows them as pictures, so
// code 1 is reached from both U+0001 and ☺.
TEST(Glyphs, AsciiIsItself) {
    for (int ch = 0; ch < 0x80; ++ch) EXPECT_EQ(unicode_to_cp437(static_cast<char32_t>(ch)), ch);
}

// append_utf8 appends, so the four calls build one string of 1, 2, 3 and 4 bytes.
TEST(Glyphs, Utf8Encoding) {
    std::string s;
    console::append_utf8(s, U'A');
    console::append_utf8(s, U'ő');
    console::append_utf8(s, U'═');
    console::append_utf8(s, 0x1F600);
    EXPECT_EQ(s, "A\xC5\x91\xE2\x95\x90\xF0\x9F\x98\x80");
}

TEST(Glyphs, Utf8Decoding) {
    char32_t ch = 0;
    // The offset 1 skips the x, and the result counts only the two bytes of ő.
    EXPECT_EQ(console::decode_utf8("x\xC5\x91", 1, ch), 2u);
    EXPECT_EQ(ch, U'ő');
    EXPECT_EQ(console::decode_utf8("\xE2\x95\x90", 0, ch), 3u);
    EXPECT_EQ(ch, U'═');
    EXPECT_EQ(console::decode_utf8("\xF0\x9F\x98\x80", 0, ch), 4u);
    EXPECT_EQ(ch, char32_t{0x1F600});
    EXPECT_EQ(console::decode_utf8("a", 0, ch), 1u);
    EXPECT_EQ(ch, U'a');
    // Incomplete, stray, overlong, surrogate and out-of-range forms.
    EXPECT_EQ(console::decode_utf8("\xC5", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\xE2\x95", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\x91", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\xC0\x80", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\xE0\x80\x80", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\xED\xA0\x80", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\xF4\x90\x80\x80", 0, ch), 0u);
    EXPECT_EQ(console::decode_utf8("\xC5x", 0, ch), 0u);
    // Reading at the end of the input also fails with 0.
    EXPECT_EQ(console::decode_utf8("", 0, ch), 0u);
}

TEST(Glyphs, TextConversionBothWays) {
    // Each multibyte letter becomes a single byte.
    EXPECT_EQ(console::utf8_to_cp437("Árvíztűrő tükörfúrógép"),
              "\x8Frv\xA1zt\x96r\x93 t\x81k\x94rf\xA3r\xA2g\x82p");
    EXPECT_EQ(console::cp437_to_utf8("\x8Frv\xA1zt\x96r\x93"), "Árvíztűrő");
    EXPECT_EQ(console::utf8_to_cp437("Å ô û"), "\x8F \x93 \x96");
    EXPECT_EQ(console::cp437_to_utf8("\xC9\xCD\xBB"), "╔═╗");
    // No code, or not UTF-8: a question mark each.
    EXPECT_EQ(console::utf8_to_cp437("a€b\xFF" "c"), "a?b?c");
    // Line ends and tabs stay control codes in texts.
    EXPECT_EQ(console::cp437_to_utf8("a\tb\r\n"), "a\tb\r\n");
    // Tab, CR and LF pass through as raw bytes, not the pictures cp437_to_unicode gives them.
    EXPECT_EQ(console::utf8_to_cp437("a\tb\r\n"), "a\tb\r\n");
}

TEST(Glyphs, EveryByteSurvivesATextRoundTrip) {
    std::string all;
    for (int code = 0; code < 256; ++code) all.push_back(static_cast<char>(code));
    // This needs every byte, including 0, to come back as itself. cp437_to_unicode alone turns 0
    // into the same space as 32.
    EXPECT_EQ(console::utf8_to_cp437(console::cp437_to_utf8(all)), all);
}

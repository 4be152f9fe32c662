// The encoding layer on its own: every encoding's bytes for the same
// Hungarian text, both ways; the names; the dBase marks; the guess at an
// input that names none.
#include <gtest/gtest.h>

#include <string>

#include "korvalis_data/text_encoding.h"

using namespace korvalis_data;

namespace {

// "Árvíztűrő tükörfúrógép" where the encoding has every letter, else the
// letters of it that the page holds.
struct Case {
    // The encoding's canonical name, which find_encoding must accept.
    const char* name;
    // The text in UTF-8; from_utf8 must turn it into bytes, and to_utf8 must turn bytes back into
    // exactly this.
    const char* utf8;
    std::string bytes;
};

// One case for each encoding that text_encodings reports: EveryEncodingBothWays checks the count,
// so adding an encoding without a case here fails the test.
const Case cases[] = {
    {"utf-8", "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91"},
    {"cp1250", "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91 \xE2\x80\x9E\xE2\x82\xAC", "\xC1rv\xEDzt\xFBr\xF5 \x84\x80"},
    {"iso-8859-2", "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "\xC1rv\xEDzt\xFBr\xF5"},
    {"cp852", "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91", "\xB5rv\xA1zt\xFBr\x8B"},
    {"cp437", "\xC3\xA1rv\xC3\xADzt\xC3\xBCr\xC3\xB6 \xE2\x95\x91", "\xA0rv\xA1zt\x81r\x94 \xBA"},
    {"latin1", "\xC3\x81rv\xC3\xADzt\xC3\xBBr\xC3\xB5", "\xC1rv\xEDzt\xFBr\xF5"},
    {"utf-16", "\xC3\x81r\xC5\x91 \xF0\x9F\x98\x80", std::string("\xFF\xFE\xC1\x00r\x00\x51\x01 \x00\x3D\xD8\x00\xDE", 14)},
    {"cp1252", "\xC3\x81rv\xC3\xADz \xE2\x82\xAC", "\xC1rv\xEDz \x80"},
    {"cp850", "\xC3\x81rv\xC3\xADz", "\xB5rv\xA1z"},
};

TEST(TextEncoding, EveryEncodingBothWays) {
    size_t count = 0;
    // Fills count through its reference parameter; the list it returns is not used here.
    text_encodings(count);
    ASSERT_EQ(count, sizeof cases / sizeof cases[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextEncoding* e = find_encoding(c.name);
        ASSERT_NE(e, nullptr);
        std::string out;
        size_t bad = 99;
        // from_utf8 reports success through its return value; bad is read only by
        // ALetterThePageLacksStopsAtItsOffset below.
        ASSERT_TRUE(from_utf8(*e, c.utf8, out, bad));
        EXPECT_EQ(out, c.bytes);
        std::string back;
        ASSERT_TRUE(to_utf8(*e, c.bytes, back, bad));
        EXPECT_EQ(back, c.utf8);
    }
}

// On failure, bad holds the offset of the offending input, counted in bytes, and out keeps
// whatever was converted before it.
TEST(TextEncoding, ALetterThePageLacksStopsAtItsOffset) {
    std::string out;
    size_t bad = 0;
    // ő is not in latin1 nor in cp437.
    EXPECT_FALSE(from_utf8(*find_encoding("latin1"), "ab\xC5\x91x", out, bad));
    EXPECT_EQ(bad, 2u);
    EXPECT_EQ(out, "ab");
    out.clear();
    // The first character takes 2 bytes of UTF-8, so the one cp437 lacks starts at byte offset 2.
    EXPECT_FALSE(from_utf8(*find_encoding("cp437"), "\xC3\xA1\xC5\x91", out, bad));
    EXPECT_EQ(bad, 2u);
    // Bytes 0x81 and 0x90 mean nothing in cp1250.
    out.clear();
    EXPECT_FALSE(to_utf8(*find_encoding("cp1250"), "ok\x81", out, bad));
    EXPECT_EQ(bad, 2u);
    // A UTF-8 input that is not: the first bad byte.
    out.clear();
    // The 3-byte mark plus "ok" puts the bad byte at offset 5; the mark is dropped, so out holds
    // only "ok".
    EXPECT_FALSE(to_utf8(utf8_encoding(), "\xEF\xBB\xBFok\xF5x", out, bad));
    EXPECT_EQ(bad, 5u);
    EXPECT_EQ(out, "ok");
}

// A big-endian byte-order mark is honoured, and input with no mark at all is read big-endian, as
// the second conversion shows.
TEST(TextEncoding, Utf16WithoutMarkOrBigEndian) {
    std::string out;
    size_t bad = 0;
    ASSERT_TRUE(to_utf8(*find_encoding("utf-16"), std::string("\xFE\xFF\x00" "A\x01\x51", 6), out, bad));
    EXPECT_EQ(out, "A\xC5\x91");
    out.clear();
    // The lookup also takes "UTF16", without the hyphen.
    ASSERT_TRUE(to_utf8(*find_encoding("UTF16"), std::string("\x00" "a\x00" "b\x00" "c", 6), out, bad));
    EXPECT_EQ(out, "abc");
}

TEST(TextEncoding, NamesAndMarks) {
    struct Spelling {
        const char* typed;
        const char* name;
    };
    // Each other spelling resolves to one canonical name, whatever its case.
    const Spelling spellings[] = {{"UTF8", "utf-8"},         {"Windows-1250", "cp1250"}, {"latin2", "iso-8859-2"},
                                  {"ISO_8859-2", "iso-8859-2"}, {"IBM852", "cp852"},     {"iso-8859-1", "latin1"},
                                  {"CP437", "cp437"}};
    for (const Spelling& s : spellings) {
        const TextEncoding* e = find_encoding(s.typed);
        ASSERT_NE(e, nullptr) << s.typed;
        EXPECT_STREQ(e->name, s.name);
    }
    EXPECT_EQ(find_encoding("ebcdic"), nullptr);
    // rfind with position 0 tests that the list of names starts with these, in this order; more
    // may follow.
    EXPECT_EQ(encoding_names().rfind("utf-8, cp1250, iso-8859-2, cp852, cp437, latin1, utf-16", 0), 0u);
    const std::pair<uint8_t, const char*> marks[] = {{0x64, "cp852"},  {0x01, "cp437"}, {0xC8, "cp1250"},
                                                     {0x03, "cp1252"}, {0x57, "cp1252"}, {0x02, "cp850"}};
    for (const auto& m : marks) {
        const TextEncoding* e = encoding_of_dbf_mark(m.first);
        ASSERT_NE(e, nullptr) << int(m.first);
        EXPECT_STREQ(e->name, m.second);
        // Each encoding's own mark leads back to it; cp1252 has two marks, and the one it carries
        // is among them.
        EXPECT_EQ(encoding_of_dbf_mark(e->dbf_mark), e);
    }
    EXPECT_EQ(encoding_of_dbf_mark(0), nullptr);
    EXPECT_EQ(encoding_of_dbf_mark(0x26), nullptr);  // cp866: not held
}

// kind says UTF-8, UTF-16 or some other page; only for other does likely name the best page, also
// a second that fits as well or nullptr, and bad_at the offset of the first byte that is not
// UTF-8.
TEST(TextEncoding, GuessNamesTheLikeliestPage) {
    struct Guess {
        std::string bytes;
        EncodingGuess::Kind kind;
        const char* likely;
        const char* also;
        size_t bad_at;
    };
    const Guess guesses[] = {
        {"n\xC3\xA9v\n\xC5\x91", EncodingGuess::utf8, nullptr, nullptr, 0},
        {"n\xE9v;v\xE1ros\nT\xFBz\xF5", EncodingGuess::other, "cp1250", "iso-8859-2", 1},
        {"\x84id\xE9zet\x93 \x96 \xF5", EncodingGuess::other, "cp1250", nullptr, 0},
        {"n\x82v;v\xA0ros\nt\xFBz\x8B", EncodingGuess::other, "cp852", nullptr, 1},
        {"2e0000\xB0", EncodingGuess::other, "cp1250", "iso-8859-2", 6},  // no letter in any page
        {"\xFF\xFEn\x00", EncodingGuess::utf16, nullptr, nullptr, 0},
        {std::string("n\x00\xE9\x00v\x00;\x00", 8), EncodingGuess::utf16, nullptr, nullptr, 0},
    };
    for (const Guess& g : guesses) {
        SCOPED_TRACE(g.bytes);
        const EncodingGuess got = guess_encoding(g.bytes);
        EXPECT_EQ(got.kind, g.kind);
        // For UTF-8 and UTF-16 only the kind is defined, so the other fields go unchecked.
        if (g.kind != EncodingGuess::other) continue;
        EXPECT_STREQ(got.likely, g.likely);
        if (g.also) EXPECT_STREQ(got.also, g.also);
        else EXPECT_EQ(got.also, nullptr);
        EXPECT_EQ(got.bad_at, g.bad_at);
    }
}

}  // namespace

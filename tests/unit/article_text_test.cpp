// Articles written in a text editor of today: which bytes are read as UTF-8,
// and what each character becomes in the code page, one cell each.
#include <gtest/gtest.h>

#include <string>

#include "console/text/closest_glyph.h"
#include "magreader/article_text.h"

namespace {

using magreader::article_in_code_page;
using magreader::article_is_utf8;

// Each case pairs bytes with the answer article_is_utf8 must give. A byte-order mark alone counts
// as UTF-8. Plain ASCII, an empty file, a cut or overlong sequence, or one stray byte beside valid
// UTF-8 all keep the article as code page.
TEST(ArticleText, UtfEightIsToldFromCodePageBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"plain ASCII stays code page", "sor 1\r\nsor 2\n", false},
        {"empty file", "", false},
        {"UTF-8 letters", "\xC5\x91r\xC5\xB1r", true},                 // őrűr
        {"byte-order mark alone", "\xEF\xBB\xBF", true},
        {"mark before ASCII", "\xEF\xBB\xBF" "abc\n", true},
        {"code page ö and á", "\x94r\x94k \xA0t", false},
        {"UTF-8 with one stray code page byte", "\xC3\xA1 \x94", false},
        {"a sequence cut at the end", "abc\xC5", false},
        {"an overlong form", "\xC0\xAF", false},
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace names the failing case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(article_is_utf8(c.bytes), c.utf8);
    }
}

// Every input gets a byte-order mark in front, so article_in_code_page always decodes it rather
// than judging the bytes. Each visible character maps to one output byte: combining accents merge
// into their letter, zero-width characters and a lone accent vanish, line ends stay, and a
// character with nothing close becomes "?".
TEST(ArticleText, EveryCharacterBecomesOneCodePageByte) {
    struct Case {
        const char* what;
        std::string utf8;  // after a byte-order mark, so it is always decoded
        std::string code_page;
    };
    const Case cases[] = {
        {"Hungarian letters with codes of their own",
         "\xC3\x81 \xC3\xA1 \xC3\xA9 \xC3\x89 \xC3\xB6 \xC3\x96 \xC3\xBC \xC3\x9C \xC5\x91 \xC5\xB1",
         "\x8F \xA0 \x82 \x90 \x94 \x99 \x81 \x9A \x93 \x96"},
        {"the standard forms of 147 and 150", "\xC3\xB4\xC3\xBB", "\x93\x96"},
        {"capitals the page lacks: the closest letter",
         "\xC5\x90 \xC5\xB0 \xC3\x8D \xC3\x93 \xC3\x9A",  // Ő Ű Í Ó Ú
         "\x99 \x9A I O U"},
        {"other Latin letters fall back on their base", "\xC5\x82\xC3\xB3" "d\xC5\xBA", "l\xA2" "dz"},  // łódź
        {"typographic signs", "\xE2\x80\x9E" "a\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x99 \xE2\x80\xA6",
         "\"a\" - ' ."},
        {"combining accents join their letter", "o\xCC\x8B u\xCC\x8B e\xCC\x81 O\xCC\x88",
         "\x93 \x96 \x82 \x99"},
        {"zero-width characters and a lone accent take no cell", "a\xE2\x80\x8B" "b\xC2\xAD" "c \xCC\x81",
         "abc "},
        {"line ends stay, CR LF included", "a\r\nb\nc", "a\r\nb\nc"},
        {"pictures of the line-end bytes keep the lines whole", "\xE2\x99\xAA\xE2\x97\x99\xE2\x86\x92",
         "\x0E\x08\x10"},
        {"a character with nothing close", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "??"},
        {"box drawing has its codes", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xC9\xCD\xBB"},
    };
    // The mark is prepended here rather than stored in each case, so the case strings show only
    // the text under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(article_in_code_page("\xEF\xBB\xBF" + c.utf8), c.code_page);
    }
}

// Bytes that are not valid UTF-8 and carry no mark must come back byte for byte, CR LF and the
// control byte before the trailing text included.
TEST(ArticleText, CodePageArticlesComeBackUnchanged) {
    const std::string bytes = "\x94r\x94k\r\n\x93 \x96\x1A" "utana";
    EXPECT_EQ(article_in_code_page(bytes), bytes);
}

// Valid UTF-8 with non-ASCII letters is converted even without a mark, so detection does not
// depend on the mark.
TEST(ArticleText, UtfEightWithoutAMarkIsDecodedToo) {
    EXPECT_EQ(article_in_code_page("f\xC5\x91 \xC5\xB1r\n"), "f\x93 \x96r\n");
}

}  // namespace

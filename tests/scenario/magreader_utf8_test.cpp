// Articles saved by a text editor of today (UTF-8, with or without a
// byte-order mark, LF or CR LF) beside articles in the code page: each is
// shown with its accents right, and the limits count characters.
#include <string>

#include "console/input/keys.h"
#include "tests/scenario/magreader_fixture.h"

namespace {

using headless::ext;
using headless::key;

using MagreaderUtf8 = MagreaderFixture;

const std::string bom = "\xEF\xBB\xBF";
// "őrző ű" in UTF-8 and in the code page.
const std::string guard_utf8 = "\xC5\x91rz\xC5\x91 \xC5\xB1";
const std::string guard_cp = "\x93rz\x93 \x96";

// 80 characters, 90 bytes: five ő and five ű among 70 letters.
std::string full_line_utf8() {
    std::string s;
    for (int i = 0; i < 5; ++i) s += "\xC5\x91" "abcdefg" "\xC5\xB1";
    return s + std::string(80 - 45, 'x');
}
std::string full_line_cp() {
    std::string s;
    for (int i = 0; i < 5; ++i) s += "\x93" "abcdefg" "\x96";
    return s + std::string(80 - 45, 'x');
}

// Opens the entry-th article from the top of the menu.
MagreaderFixture::Ending open_article(int entry) {
    for (int i = 1; i < entry; ++i) headless::push(ext(80));
    headless::push(key(13));
    return MagreaderFixture::run_reader();
}

TEST_F(MagreaderUtf8, BothKindsOfArticleShowTheirLetters) {
    ASSERT_EQ(full_line_utf8().size(), 90u);
    struct Case {
        const char* what;
        int entry;
        std::string bytes;
    };
    const std::string body_lf = guard_utf8 + "\n\n" + full_line_utf8() + "\nv\xC3\xA9ge\n";
    const std::string body_crlf = guard_utf8 + "\r\n\r\n" + full_line_utf8() + "\r\nv\xC3\xA9ge\r\n";
    const std::string body_cp = guard_cp + "\n\n" + full_line_cp() + "\nv\x82ge\n";
    const Case cases[] = {
        {"UTF-8 with a mark, LF", 1, bom + body_lf},
        {"UTF-8 without a mark, LF", 2, body_lf},
        {"UTF-8 with a mark, CR LF", 3, bom + body_crlf},
        {"UTF-8 without a mark, CR LF", 4, body_crlf},
        {"the code page beside them", 5, body_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset();
        magreader::LineStore::clear();
        for (const Case& file : cases) write_file("pc" + std::to_string(file.entry), file.bytes);
        Ending end = open_article(c.entry);
        EXPECT_FALSE(end.exited) << "the article was refused";
        EXPECT_EQ(headless::row_text(8, 33, 3), " 3 ") << "four lines";
        EXPECT_EQ(headless::row_text(12), padded(guard_cp));
        EXPECT_EQ(headless::row_text(13), std::string(80, ' '));
        EXPECT_EQ(headless::row_text(14), full_line_cp());
        EXPECT_EQ(headless::row_text(15), padded("v\x82ge"));
    }
}

TEST_F(MagreaderUtf8, LineLimitCountsCharacters) {
    // 81 characters: refused with failure 5, the mark or not.
    const std::string too_wide = full_line_utf8() + "\xC5\x91";
    for (const std::string& mark : {std::string(), bom}) {
        SCOPED_TRACE(mark.empty() ? "no mark" : "a mark");
        headless::reset();
        write_file("pc1", mark + "els\xC5\x91\n" + too_wide + "\n");
        Ending end = open_article(1);
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
        EXPECT_EQ(headless::row_text(4, 1, 3), " 5 ");
    }
}

TEST_F(MagreaderUtf8, LineCountLimitIsTheSame) {
    std::string lines;
    for (int i = 0; i < 451; ++i) lines += "\xC5\x91 " + std::to_string(i) + "\r\n";
    write_file("pc1", bom + lines);
    Ending end = open_article(1);
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(headless::row_text(8, 33, 5), " 450 ");

    headless::reset();
    write_file("pc1", bom + lines + "\xC5\xB1\r\n");
    end = open_article(1);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(headless::row_text(1), padded("T\xA3l hossz\xA3 a sz\x94veg !"));
}

}  // namespace

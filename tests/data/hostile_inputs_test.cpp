// Inputs made to harm: terminal control bytes in what the messages quote.
// Each is refused with one clear message, and standard error stays text.
#include "data_fixture.h"

namespace {

using HostileInput = DataTest;

// What a terminal would act on: C0 controls but the line ends, DEL, ESC's
// C1 twin, bytes that are not UTF-8.
void expect_plain_text(const std::string& err) {
    for (size_t i = 0; i < err.size(); ++i) {
        const auto b = static_cast<unsigned char>(err[i]);
        ASSERT_TRUE(b >= 0x20 || b == '\n') << "byte " << i << " of: " << err;
        ASSERT_NE(b, 0x7F) << err;
        ASSERT_TRUE(b != 0x9B && b != 0xE9) << "byte " << i << " of: " << err;
    }
}

TEST_F(HostileInput, ControlBytesInQuotedTextAreShownEscaped) {
    // A heading that retitles the window, a value with a Latin-1 byte, a
    // row too long for the widths asked: each fault quotes one of them.
    write("in.csv", "T\x1B]2;pwned\x07,B\r\nlong\xE9,\xC2\x9B" "2J\r\n");
    EXPECT_EQ(run({"import", "in.csv", "-o", "T", "--widths", "2,2"}), 1);
    expect_plain_text(err);
    EXPECT_NE(err.find("(T\\x1b]2;pwned\\x07)"), std::string::npos) << err;
    EXPECT_EQ(entries(), std::vector<std::string>{"in.csv"});
    // A file name is quoted as given.
    EXPECT_EQ(run({"import", "in\x1B[2J\xE9.csv", "-o", "T"}), 1);
    expect_plain_text(err);
    EXPECT_NE(err.find("in\\x1b[2J\\xe9.csv"), std::string::npos) << err;
}

}  // namespace

// Reading a field as a number for the sum, and the sum's display.
#include <gtest/gtest.h>

#include <string>

#include "korvalis/listing/sum_count.h"

namespace {

struct NumberCase {
    std::string text;
    bool number;
    double value;
};

TEST(SumCount, ParseNumberAcceptsOnlyATextThatEndsWithTheNumber) {
    const NumberCase cases[] = {
        {"12.5  ", false, 0},   // trailing blanks spoil it
        {"  12.5", true, 12.5}, // right-aligned
        {"    -3", true, -3},
        {"1E3", true, 1000},
        {"1e-2", true, 0.01},
        {"+.5", true, 0.5},
        {"12.", true, 12},
        {".", true, 0},         // a lone point reads 0
        {"      ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12,5", false, 0},     // no decimal comma
        {"1E", false, 0},
        {"0.000000000000000000000000001E63", true, 1e36},
        {"0.000000000000000000000000001E64", false, 0},  // exponent beyond 63
        {"1E-63", true, 1e-63},
        {"2E38", false, 0},     // beyond the number type
        {"1.7E38", true, 1.7e38},
        {"12 Ft", false, 0},
        {"- 3", false, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const ParsedNumber p = parse_number(c.text);
        EXPECT_EQ(p.error == 0, c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(p.value, c.value);
        } else {
            EXPECT_GE(p.error, 1);
        }
    }
}

TEST(SumCount, ErrorPositionNamesTheSpoilingCharacter) {
    EXPECT_EQ(parse_number("12.5  ").error, 5);
    EXPECT_EQ(parse_number("12a").error, 3);
    EXPECT_EQ(parse_number(" x").error, 2);
}

TEST(SumCount, SumIsShownWithTwoDecimalsInTenColumns) {
    EXPECT_EQ(format_sum(12.75), "     12.75");
    EXPECT_EQ(format_sum(0), "      0.00");
    EXPECT_EQ(format_sum(-3), "     -3.00");
    EXPECT_EQ(format_sum(2.005 + 0.0001), "      2.01");
    EXPECT_EQ(format_sum(123456789.5), "123456789.50") << "wider when it needs more";
}

}  // namespace

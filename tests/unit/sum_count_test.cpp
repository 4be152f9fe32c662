// Reading a field as a number for the sum, and the sum's display.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

// A locale whose decimal point is a comma, made the calling thread's own for
// the life of the object: an installed one, or one built with localedef
// into a temporary folder when the machine has none.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"hu_HU.UTF-8", "hu_HU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
            if (take(name)) return;
        char dir[] = "/tmp/comma-locale-XXXXXX";
        if (mkdtemp(dir) == nullptr) return;
        folder_ = dir;
        const std::string command =
            "localedef -i hu_HU -f UTF-8 " + folder_ + "/hu_HU.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", folder_.c_str(), 1);
#if defined(__SANITIZE_ADDRESS__)
        // newlocale keeps the search list it builds from LOCPATH: the C
        // library's allocation, not one of ours.
        __lsan::ScopedDisabler library_allocation;
#endif
        take("hu_HU.UTF-8");
    }
    ~CommaLocale() {
        if (locale_ != nullptr) {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(locale_);
        }
        if (!folder_.empty()) {
            unsetenv("LOCPATH");
            EXPECT_EQ(std::system(("rm -rf " + folder_).c_str()), 0);
        }
    }
    bool active() const { return locale_ != nullptr; }

private:
    bool take(const char* name) {
        locale_t l = newlocale(LC_ALL_MASK, name, nullptr);
        if (l == nullptr) return false;
        if (std::strcmp(nl_langinfo_l(RADIXCHAR, l), ",") != 0) {
            freelocale(l);
            return false;
        }
        locale_ = l;
        uselocale(l);
        return true;
    }
    locale_t locale_ = nullptr;
    std::string folder_;
};

TEST(SumCount, NumbersKeepThePointUnderACommaDecimalLocale) {
    CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no comma-decimal locale, and localedef could not build one";
    // The premise: the C library now writes a comma.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    ASSERT_STREQ(probe, "1,50");

    const NumberCase cases[] = {
        {"  4590.50", true, 4590.5},
        {"-12.25", true, -12.25},
        {"1.5E2", true, 150},
        {".75", true, 0.75},
        {"12,5", false, 0},  // the locale's comma is still no decimal point
    };
    double sum = 0;
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const ParsedNumber p = parse_number(c.text);
        EXPECT_EQ(p.error == 0, c.number);
        if (c.number) {
            EXPECT_DOUBLE_EQ(p.value, c.value);
        }
        sum += p.value;
    }
    EXPECT_EQ(format_sum(sum), "   4729.00");
    EXPECT_EQ(format_sum(46243.9), "  46243.90");
}

}  // namespace

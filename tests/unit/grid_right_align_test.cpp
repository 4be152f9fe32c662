// The number rule of right alignment and where a typed value goes in its
// field.
#include <gtest/gtest.h>

#include <string>

#include "korvalis/editing/grid.h"

namespace {

// Accepted: leading blanks, a sign, digits with at most one point, and an exponent that has
// digits. A trailing blank, a comma, a unit or a value past 1.7E38 makes the text not a number.
TEST(GridRightAlign, WhatCountsAsANumber) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"12", true},          {"-3.5", true},        {".5", true},
        {"1.5E3", true},       {"   42", true},       {"+7", true},
        {"12.", true},         {"1e-5", true},        {"0", true},
        {"1.7E38", true},      {"170000000000000000000000000000000000000", true},
        {"12 Ft", false},      {"12 ", false},        {"", false},
        {"-", false},          {".", false},          {"1E", false},
        {"1e+", false},        {"--1", false},        {"1.2.3", false},
        {"12a", false},        {"E5", false},         {"1,5", false},
        {"1.8E38", false},     {"171000000000000000000000000000000000000", false},
        {"   ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_right_align_number(c.text), c.number) << '"' << c.text << '"';
}

// Padding happens only when right_align is set and the text is a number. "  7" in 5 becomes four
// blanks and 7, because the leading blanks count toward the field. An empty text is no number, so
// it stays empty.
TEST(GridRightAlign, ANumberGetsBlanksInFrontAnythingElseStaysAsTyped) {
    const struct {
        const char* text;
        int length;
        bool right_align;
        const char* stored;
    } cases[] = {
        {"12", 6, true, "    12"},
        {"12", 6, false, "12"},
        {"12a", 6, true, "12a"},
        {"-3.5", 4, true, "-3.5"},  // already full
        {"  7", 5, true, "    7"},
        {"", 5, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aligned_field_value(c.text, c.length, c.right_align), c.stored)
            << '"' << c.text << "\" in " << c.length;
}

}  // namespace

// The line editor's character classes, template positions and accent table.
#include <gtest/gtest.h>

#include "korvalis/input/line_editor.h"

using LineEditor::TypingContext;

namespace {

TypingContext at(int cursor, bool empty = false, bool dot = false) {
    TypingContext t;
    t.cursor = cursor;
    t.field_empty = empty;
    t.dot_in_text = dot;
    return t;
}

struct ModeCase {
    int mode;
    uint8_t code;
    TypingContext where;
    bool accepted;
};

// Each class by its edges: the letters it names, the neighbours it must not
// take, and the position rules of '-' and '.'.
const ModeCase mode_cases[] = {
    // 0: lower-case letters, the lower-case accented ones, space , - .
    {0, 'a', at(1), true},   {0, 'z', at(1), true},   {0, 'A', at(1), false},
    {0, 160, at(1), true},   {0, 147, at(1), true},   {0, 150, at(1), true},
    {0, 129, at(1), true},   {0, 143, at(1), false},  {0, ' ', at(1), true},
    {0, '.', at(1, false, true), true},               {0, '0', at(1), false},
    {0, '!', at(1), false},  {0, 164, at(1), false},  // ñ is not Hungarian
    // 1: upper-case letters, Á É Ö Ü
    {1, 'A', at(1), true},   {1, 'Z', at(1), true},   {1, 'a', at(1), false},
    {1, 143, at(1), true},   {1, 144, at(1), true},   {1, 153, at(1), true},
    {1, 154, at(1), true},   {1, 160, at(1), false},  {1, ',', at(1), true},
    // 2 and 3
    {2, 'q', at(1), true},   {2, 'Q', at(1), true},   {2, '!', at(1), false},
    {2, '5', at(1), false},  {3, '!', at(1), true},   {3, '"', at(1), true},
    {3, ';', at(1), true},   {3, '?', at(1), true},   {3, ':', at(1), false},
    // 4: file-name characters
    {4, '!', at(1), true},   {4, ')', at(1), true},   {4, '-', at(1), true},
    {4, '@', at(1), true},   {4, '_', at(1), true},   {4, '`', at(1), true},
    {4, '~', at(1), true},   {4, 127, at(1), true},   {4, 255, at(1), true},
    {4, '9', at(1), true},   {4, ' ', at(1), false},  {4, '*', at(1), false},
    {4, '+', at(1), false},  {4, ',', at(1), false},  {4, '.', at(1), false},
    {4, '/', at(1), false},  {4, ':', at(1), false},  {4, ';', at(1), false},
    {4, '<', at(1), false},  {4, '=', at(1), false},  {4, '>', at(1), false},
    {4, '?', at(1), false},  {4, '[', at(1), false},  {4, '\\', at(1), false},
    {4, ']', at(1), false},  {4, '^', at(1), false},
    // 5: a number; '-' only at position 1, one '.'
    {5, '7', at(3), true},   {5, '-', at(1), true},   {5, '-', at(2), false},
    {5, '.', at(2), true},   {5, '.', at(3, false, true), false},
    {5, 'e', at(1), false},  {5, ' ', at(1), false},
    // 6: letters, digits, '-' and one '.'
    {6, 'x', at(4), true},   {6, '4', at(4), true},   {6, '-', at(4), true},
    {6, '.', at(4), true},   {6, '.', at(4, false, true), false},
    {6, '!', at(4), false},
    // 7 and 11: everything from 32 up, nothing below
    {7, 32, at(1), true},    {7, 'I', at(1), true},   {7, 255, at(1), true},
    {7, 31, at(1), false},   {7, 28, at(1), false},   {7, 0, at(1), false},
    {11, 32, at(1), true},   {11, 31, at(1), false},
    // 9: digits, '-' only into an empty field (not merely at position 1)
    {9, '0', at(1), true},   {9, '-', at(1, true), true},
    {9, '-', at(1, false), false},                    {9, '.', at(1, true), false},
    // 10: digits only
    {10, '0', at(1), true},  {10, '9', at(1), true},  {10, '-', at(1, true), false},
    {10, 147, at(1), false}, {10, ' ', at(1), false},
    // 8 has rules of its own and takes nothing through the class test
    {8, '5', at(1), false},
};

TEST(LineEditorRules, ModesAcceptExactlyTheirClass) {
    for (const ModeCase& c : mode_cases) {
        EXPECT_EQ(LineEditor::mode_accepts(static_cast<InputMode>(c.mode), c.code, c.where),
                  c.accepted)
            << "mode " << c.mode << " code " << int(c.code) << " cursor " << c.where.cursor;
    }
}

// Mode 7 takes no byte below 32 whatever the position.
TEST(LineEditorRules, FreeTextModesRefuseEveryControlByte) {
    for (int code = 0; code < 32; ++code)
        for (int mode : {7, 11})
            EXPECT_FALSE(LineEditor::mode_accepts(static_cast<InputMode>(mode),
                                                  static_cast<uint8_t>(code), at(1, true)))
                << "mode " << mode << " code " << code;
}

TEST(LineEditorRules, AccentTableMapsItsThirteenKeysAndNothingElse) {
    const std::pair<uint8_t, uint8_t> expected[] = {
        {'[', 148}, {']', 129}, {';', 130}, {'\'', 160}, {'{', 153}, {'}', 154}, {':', 144},
        {'"', 143}, {22, 163},  {23, 161},  {24, 162},   {15, 147},  {21, 150},
    };
    for (auto [from, to] : expected) EXPECT_EQ(LineEditor::accent_remap(from), to) << int(from);
    // Letters typed directly, and keys outside the table, pass unchanged.
    for (uint8_t code : {uint8_t('a'), uint8_t('A'), uint8_t(147), uint8_t(150), uint8_t(160),
                         uint8_t(13), uint8_t(27), uint8_t(8), uint8_t(9), uint8_t(16)})
        EXPECT_EQ(LineEditor::accent_remap(code), code) << int(code);
}

TEST(LineEditorRules, TemplatePositionsAndTheirClasses) {
    for (uint8_t t : {'9', '@', 'A', 'a', 'B', 'S', 'V', 'F'})
        EXPECT_TRUE(LineEditor::template_input_position(t)) << t;
    for (uint8_t t : {'-', '/', '.', ' ', 'x', '8', 'b'})
        EXPECT_FALSE(LineEditor::template_input_position(t)) << t;

    struct {
        uint8_t t, code;
        bool accepted;
    } cases[] = {
        {'9', '5', true},  {'9', 'a', false}, {'@', 31, true},   {'@', 30, false},
        {'@', 255, true},  {'A', 'Q', true},  {'A', 143, true},  {'a', 'q', true},
        {'a', 'Q', false}, {'B', 'Q', true},  {'S', '?', true},  {'B', '?', false},
        {'V', '3', true},  {'F', '_', true},  {'F', ' ', false}, {'-', '-', false},
    };
    for (auto& c : cases)
        EXPECT_EQ(LineEditor::template_accepts(c.t, c.code), c.accepted)
            << c.t << " " << int(c.code);

    EXPECT_EQ(LineEditor::template_upper('q'), 'Q');
    EXPECT_EQ(LineEditor::template_upper(160), 143);  // á Á
    EXPECT_EQ(LineEditor::template_upper(130), 144);  // é É
    EXPECT_EQ(LineEditor::template_upper(148), 153);  // ö Ö
    EXPECT_EQ(LineEditor::template_upper(129), 154);  // ü Ü
    EXPECT_EQ(LineEditor::template_upper('5'), '5');
}

}  // namespace

// The shell's text tables against the screen they must fit: help rows of 80
// columns, pull-downs of fixed inner width, state words rewritten in place.
#include <gtest/gtest.h>

#include <string>

#include "korvalis/screen/help_texts.h"
#include "korvalis/shell/menu.h"
#include "korvalis/screen/menu_texts.h"

namespace {

// compute_menu_columns fills MenuState::columns with the starting column of each of the seven
// top-bar labels; the expected values spread them from column 2 to column 71.
TEST(ShellTexts, MenuColumnsSpreadTheLabelsOverTheBar) {
    compute_menu_columns();
    const int want[8] = {0, 2, 12, 25, 36, 49, 60, 71};
    for (int m = 1; m <= 7; ++m) EXPECT_EQ(MenuState::columns[m], want[m]) << "menu " << m;
    // The last label starts at column 71 and ends at 71 + size - 1, so it stays within the
    // 80-column bar only if it has at most 10 characters.
    EXPECT_LE(MenuState::columns[7] + static_cast<int>(MenuTexts::labels[7].size()) - 1, 80);
}

TEST(ShellTexts, EveryHelpAndHintLineFitsOneRow) {
    for (int m = 1; m <= 7; ++m) {
        EXPECT_LE(HelpLineTable::main_help[m].size(), 80u) << "menu " << m;
        for (int i = 1; i <= 6; ++i) EXPECT_LE(HelpLineTable::item_help[m][i].size(), 80u);
    }
    for (int c = 1; c <= 31; ++c) {
        EXPECT_FALSE(HelpLineTable::context_help[c].empty()) << "context " << c;
        EXPECT_LE(HelpLineTable::context_help[c].size(), 80u) << "context " << c;
        EXPECT_FALSE(HelpLineTable::context_hints[c].empty()) << "context " << c;
        EXPECT_LE(HelpLineTable::context_hints[c].size(), 80u) << "context " << c;
    }
    // The hint pieces of each line are summed, so together, not just one by one, they must fit in
    // 80 columns.
    size_t main_line = 0, pull_down_line = 0;
    for (const auto& p : HelpLineTable::main_hints) main_line += p.text.size();
    for (const auto& p : HelpLineTable::pull_down_hints) pull_down_line += p.text.size();
    EXPECT_LE(main_line, 80u);
    EXPECT_LE(pull_down_line, 80u);
}

TEST(ShellTexts, EachExistingEntryHasItsHelpAndNoOtherDoes) {
    for (int m = 1; m <= 7; ++m) {
        int entries = PullDownGeometry::boxes[m].entries;
        // A pull-down's frame is two rows taller than its entries, e.g. 4 entries need a height of
        // 6.
        EXPECT_EQ(PullDownGeometry::boxes[m].frame_height, entries + 2) << "menu " << m;
        for (int i = 1; i <= 6; ++i) {
            bool exists = i <= entries;
            // Slots past the entry count must be empty: a menu of 4 entries has no text and no
            // help at 5 and 6.
            EXPECT_EQ(!HelpLineTable::item_help[m][i].empty(), exists) << m << "." << i;
            EXPECT_EQ(!MenuTexts::entries[m][i].empty(), exists) << m << "." << i;
        }
    }
}

TEST(ShellTexts, EntriesWithTheirLongestStateWordFitInsideTheFrame) {
    for (int m = 1; m <= 7; ++m) {
        const auto& box = PullDownGeometry::boxes[m];
        for (int i = 1; i <= box.entries; ++i) {
            size_t length = MenuTexts::entries[m][i].size();
            // These entries get two more columns for the word written after them; entry 6.4
            // instead gets the screen word, whose length the last test ties to the printer word.
            if ((m == 2 && i == 2) || (m == 3 && i == 3) || (m == 6 && i <= 3)) length += 2;
            if (m == 6 && i == 4) length += MenuTexts::word_screen.size();
            // Written one column in from the first inner column.
            EXPECT_LE(static_cast<int>(length), box.frame_width - 3) << m << "." << i;
        }
    }
}

TEST(ShellTexts, OptionStateWordsStartWhereTheToggleRewritesThem) {
    // The toggle writes at left + 14 (entries 1-3) and left + 7 (entry 4);
    // the entry text itself starts at left + 1.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(MenuTexts::entries[6][i].size(), 13u) << i;
    EXPECT_EQ(MenuTexts::entries[6][4].size(), 6u);
    EXPECT_EQ(MenuTexts::word_printer.size(), MenuTexts::word_screen.size());
    EXPECT_EQ(MenuTexts::word_on.size(), MenuTexts::word_off.size());
}

}  // namespace

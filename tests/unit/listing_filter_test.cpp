// The mask rule of the filtered view and the walks over the fitting rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvalis/listing/filtered_view.h"
#include "listing_rows.h"

namespace {

// Every test writes into the one shared in-memory database, so it is emptied before and after each
// test.
class ListingFilter : public ::testing::Test {
protected:
    void SetUp() override { listing_rows::clear(); }
    void TearDown() override { listing_rows::clear(); }
};

struct MaskCase {
    const char* name;
    int field_length;
    std::string field;  // UTF-8
    std::string mask;   // UTF-8
    bool matches;
};

TEST_F(ListingFilter, MaskComparesTheFieldsFirstCharactersByteForByte) {
    const std::string mask30 = "0123456789" + std::string(20, 'Z');
    const MaskCase cases[] = {
        {"??A on KLAPP", 10, "KLAPP", "??A", true},
        {"??A on klapp: case counts", 10, "klapp", "??A", false},
        {"??A on a 2-character field compares two places", 2, "xy", "??A", true},
        {"Kis on Kis", 10, "Kis", "Kis", true},
        {"Kis on Kissné", 10, "Kissné", "Kis", true},
        {"Kis on Kisbéres", 10, "Kisbéres", "Kis", true},
        {"Kis and a blank on Kis", 10, "Kis", "Kis ", true},
        {"Kis and a blank on Kissné", 10, "Kissné", "Kis ", false},
        {"a 30-character mask on a 10-character field", 10, "0123456789", mask30, true},
        {"the part beyond the field is not used", 10, "0123456789", "012345678Y" + std::string(20, 'Q'),
         false},
        {"an accented letter is only itself", 10, "alma", "álma", false},
        {"upper-case accented against lower-case", 10, "ÁRPÁD", "árpád", false},
        {"? stands for an accented letter too", 10, "Ödön", "?dön", true},
        {"a blank in the mask matches only a blank", 10, "AB", "A ", false},
        {"the empty mask fits every row", 10, "whatever", "", true},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture clears only around the whole test, so each case of the loop empties the rows
        // itself.
        listing_rows::clear();
        // Field 1 is a 4-character filler; the mask applies to field 2, and row 1 is the only row.
        listing_rows::lay_out({4, c.field_length});
        listing_rows::add_row({"----", c.field});
        FilteredView::mask_field = 2;
        FilteredView::mask = console::utf8_to_cp437(c.mask);
        EXPECT_EQ(row_matches(1), c.matches);
    }
}

// Only rows 2 (Anna) and 4 (Andi) start with A; next_match returns the first fitting row after the
// one given, or that row itself when none follows.
TEST_F(ListingFilter, NextPreviousAndCountOverFiveRowsTwoOfThemFitting) {
    listing_rows::lay_out({6, 6});
    for (const char* name : {"Bea", "Anna", "Cili", "Andi", "Dora"}) listing_rows::add_row({"x", name});
    FilteredView::mask_field = 2;
    FilteredView::mask = "A";

    EXPECT_EQ(next_match(0), 2);
    EXPECT_EQ(next_match(2), 4);
    EXPECT_EQ(next_match(4), 4) << "no fitting row after 4: the row itself";
    count_matches();
    EXPECT_EQ(FilteredView::last, 4);
    EXPECT_EQ(FilteredView::count, 2);

    // previous_match walks down no further than FilteredView::first: with first 3, the fitting row
    // 2 is out of reach and row 4 is returned.
    FilteredView::first = 2;
    EXPECT_EQ(previous_match(4), 2);
    EXPECT_EQ(previous_match(2), 2);
    EXPECT_EQ(previous_match(5), 4);
    FilteredView::first = 3;
    EXPECT_EQ(previous_match(4), 4) << "not below FilteredView::first";
}

TEST_F(ListingFilter, CountWithNoFittingRowAndWithANarrowedRange) {
    listing_rows::lay_out({6});
    for (const char* name : {"Bea", "Anna", "Cili", "Andi", "Dora"}) listing_rows::add_row({name});
    FilteredView::mask_field = 1;

    // With no fitting row, count_matches leaves last and count at 0, and next_match stays on row
    // 0.
    FilteredView::mask = "Z";
    count_matches();
    EXPECT_EQ(FilteredView::last, 0);
    EXPECT_EQ(FilteredView::count, 0);
    EXPECT_EQ(next_match(0), 0);

    // The printer list bounds the walk by narrowing the row count.
    FilteredView::mask = "?";
    Database::row_count = 3;
    count_matches();
    EXPECT_EQ(FilteredView::last, 3);
    EXPECT_EQ(FilteredView::count, 3);
    EXPECT_EQ(next_match(3), 3);
    Database::row_count = 5;
}

}  // namespace

// The in-memory database: layout rules, blank rows, the row table's storage
// and limits, row removal, clearing and the reset of the remembered inputs.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/grid_state.h"
#include "korvalis/shell/hooks.h"
#include "listing_rows.h"

namespace {

// SetUp and TearDown restore the shared Database state, so flags and names set by a test do not
// reach other tests.
class DatabaseModel : public ::testing::Test {
protected:
    void SetUp() override {
        Database::block_limit = -1;
        Database::clear_rows();
        Database::reset();
    }
    void TearDown() override {
        Database::clear_rows();
        Database::block_limit = -1;
        Database::loaded = Database::data_changed = false;
        Database::form_changed = Database::files_deleted = false;
        Database::data_file_name.clear();
    }

    static void lay_out(const std::vector<int>& lengths) { listing_rows::lay_out(lengths); }
    // Appends a row as the grid does: the slot past the last one.
    static void append_row() {
        // Inside a void helper, ASSERT leaves only the helper; the test goes on after it.
        ASSERT_TRUE(Database::can_add_row());
        // add_blank_row fills the slot current_row names, as the placeholder case below shows, so
        // the cursor is moved to the new last slot first.
        Database::current_row = Database::row_count = Database::row_count + 1;
        Database::add_blank_row();
    }
    // work_row holds the blank row built for the layout; a new row's block is compared against it.
    static std::string blank_text() { return Database::work_row.text(); }
};

struct LayoutCase {
    const char* name;
    std::vector<int> lengths;
    std::vector<int> starts;
    int line_width;
    std::vector<int> separator_columns;
};

// The blank row is always 80 characters: blanks, with 0xB3 one column before each field after the
// first. For 10, 5 and 20 that puts separators at 12 − 1 = 11 and 18 − 1 = 17.
TEST_F(DatabaseModel, StartsLineWidthAndBlankRowFollowTheLengths) {
    const LayoutCase cases[] = {
        {"one field of 80", {80}, {1}, 80, {}},
        {"fields 10, 5, 20", {10, 5, 20}, {1, 12, 18}, 38, {11, 17}},
        {"nine fields of 7", {7, 7, 7, 7, 7, 7, 7, 7, 7},
         {1, 9, 17, 25, 33, 41, 49, 57, 65}, 72, {8, 16, 24, 32, 40, 48, 56, 64}},
        {"two fields filling the line", {40, 39}, {1, 42}, 80, {41}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Database::clear_rows();
        lay_out(c.lengths);
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(Database::layout.starts[i + 1], c.starts[i]) << "field " << i + 1;
        EXPECT_EQ(Database::layout.line_width, c.line_width);

        append_row();
        std::string want(80, ' ');
        // Columns count from 1, string indexes from 0.
        for (int column : c.separator_columns) want[column - 1] = '\xB3';
        EXPECT_EQ(blank_text(), want);
        EXPECT_EQ(Database::rows[1].length, 80);
        EXPECT_EQ(Database::rows[1].text(), want) << "the block holds the work row";
    }
}

TEST_F(DatabaseModel, FieldTextIsTheFieldsColumnsBlanksIncluded) {
    lay_out({10, 5, 20});
    append_row();
    Row& row = Database::rows[1];
    std::string s = row.text();
    // Indexes 0, 11 and 17 are columns 1, 12 and 18, so the separators at indexes 10 and 16 are
    // left alone.
    s.replace(0, 10, "Kovacs    ");
    s.replace(11, 5, "  12 ");
    s.replace(17, 20, "Budapest, Fo utca 1.");
    row.set_text(s);
    EXPECT_EQ(row.field_text(1), "Kovacs    ");
    EXPECT_EQ(row.field_text(2), "  12 ");
    EXPECT_EQ(row.field_text(3), "Budapest, Fo utca 1.") << "columns 18 to 37";
    // at() counts from 1 and returns the byte value, hence the comparison with 0xB3.
    EXPECT_EQ(row.at(11), 0xB3);
    EXPECT_EQ(row.at(17), 0xB3);
}

// max_rows is 5000. can_add_row only checks; refusing obtains no block and changes no counter.
TEST_F(DatabaseModel, The5001stRowIsRefusedWithStorageToSpare) {
    lay_out({80});
    for (int i = 0; i < max_rows; ++i) append_row();
    EXPECT_EQ(Database::row_count, 5000);
    EXPECT_FALSE(Database::can_add_row());
    EXPECT_EQ(Database::row_count, 5000) << "a refusal changes nothing";
    EXPECT_EQ(Database::blocks_in_use(), 5000) << "and obtains no block";
}

TEST_F(DatabaseModel, NoStorageForOneMoreRowIsARefusal) {
    lay_out({10});
    // Caps the blocks at 3, so the fourth row is refused long before 5000.
    Database::block_limit = 3;
    append_row();
    append_row();
    append_row();
    EXPECT_FALSE(Database::can_add_row());
    EXPECT_EQ(Database::row_count, 3);
    Database::remove_row(2);
    EXPECT_TRUE(Database::can_add_row()) << "a removed row gives its storage back";
}

// 5000 rows of 80 characters in about 1 MB at most: the fixed table and one
// block of 81 bytes per row, with the allocator's own share counted.
TEST_F(DatabaseModel, FiveThousandRowsFitInAboutOneMegabyte) {
    lay_out({80});
    for (int i = 0; i < max_rows; ++i) append_row();
    size_t total = sizeof(RowTable);
    for (int i = 1; i <= max_rows; ++i)
        total += malloc_usable_size(Database::rows.slots[i]) + sizeof(size_t);
    EXPECT_LE(total, 1024u * 1024u) << total << " bytes";
    EXPECT_LE(sizeof(RowTable), 41000u);
}

TEST_F(DatabaseModel, RemovingARowMovesTheFollowingRowsDown) {
    lay_out({3});
    for (int i = 1; i <= 4; ++i) {
        append_row();
        // Tags column 1 with '1'–'4' so the order after removal can be read back.
        Database::rows[i].at(1) = static_cast<uint8_t>('0' + i);
    }
    // Removing row 2 leaves "134" and frees its block (3 blocks in use). Removing row 3, now the
    // last, leaves '3' in slot 2.
    Database::remove_row(2);
    EXPECT_EQ(Database::row_count, 3);
    EXPECT_EQ(Database::blocks_in_use(), 3);
    std::string order;
    for (int i = 1; i <= 3; ++i) order += static_cast<char>(Database::rows[i].at(1));
    EXPECT_EQ(order, "134");
    Database::remove_row(3);
    EXPECT_EQ(Database::row_count, 2);
    EXPECT_EQ(static_cast<char>(Database::rows[2].at(1)), '3');
}

// What an emergency save writes: every row, also while a command has
// narrowed the count to a working range, and none past the table's end
// after rows were removed.
TEST_F(DatabaseModel, RowsHeldCountsTheWholeTableWhateverTheWorkingRange) {
    // rows_held counts every row in the table and ignores row_count and first_row; removals and
    // clearing lower it.
    lay_out({3});
    for (int i = 1; i <= 6; ++i) append_row();
    EXPECT_EQ(Database::rows_held(), 6);
    Database::row_count = 4;  // a range list of rows 2-4
    Database::first_row = 2;
    EXPECT_EQ(Database::rows_held(), 6);
    Database::row_count = 6;
    Database::first_row = 1;
    Database::remove_row(6);
    Database::remove_row(2);
    EXPECT_EQ(Database::rows_held(), 4);
    Database::clear_rows();
    EXPECT_EQ(Database::rows_held(), 0);
    append_row();
    EXPECT_EQ(Database::rows_held(), 1);
}

// clear_rows frees the blocks and zeroes row_count and current_row only. first_row, data_changed
// and the layout keep their values.
TEST_F(DatabaseModel, ClearingReleasesEveryRowAndZeroesTheCounters) {
    lay_out({5, 5});
    for (int i = 0; i < 7; ++i) append_row();
    Database::first_row = 3;
    Database::data_changed = true;
    Database::clear_rows();
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(Database::current_row, 0);
    EXPECT_EQ(Database::blocks_in_use(), 0);
    EXPECT_EQ(Database::first_row, 3) << "clearing touches only the two counters";
    EXPECT_TRUE(Database::data_changed);
    EXPECT_EQ(Database::layout.lengths[1], 5);

    Database::current_row = 1;  // an empty table may say 1
    Database::clear_rows();
    EXPECT_EQ(Database::current_row, 0);
    EXPECT_EQ(Database::row_count, 0);
}

// A run can end while a command holds the table in another shape than the
// count says (the headless console ends a script by unwinding out of it):
// clearing must still give back every block.
TEST_F(DatabaseModel, ClearingReleasesRowsTheCountDoesNotCover) {
    // In each case row_count understates the blocks held. Clearing must still reach every one and
    // leave no slot pointing at a freed block.
    struct Case {
        const char* name;
        int rows;       // appended rows
        int count;      // the count the command left
        bool placeholder;
    };
    const Case cases[] = {
        {"a range list of rows 2-3 of 7", 7, 3, false},
        {"a range list ending at row 1 of 24", 24, 1, false},
        {"data entry on an empty table: the placeholder in slot 1", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lay_out({5, 5});
        for (int i = 0; i < c.rows; ++i) append_row();
        // current_row 1 with row_count 0 puts a block in slot 1 that the count does not cover.
        if (c.placeholder) {
            Database::current_row = 1;
            ASSERT_TRUE(Database::can_add_row());
            Database::add_blank_row();
        }
        Database::row_count = c.count;
        Database::first_row = c.count > 1 ? 2 : 1;
        Database::clear_rows();
        EXPECT_EQ(Database::blocks_in_use(), 0);
        EXPECT_EQ(Database::row_count, 0);
        Database::first_row = 1;
        // No slot keeps a released block: a new table is only its own rows.
        append_row();
        EXPECT_EQ(Database::rows_held(), 1);
        Database::clear_rows();
        EXPECT_EQ(Database::blocks_in_use(), 0);
    }
}

// Every remembered input is set away from its start value, database_reset_hook is called, and each
// is checked against its start. For example, the view counters go to 0, the range to 1–1, the
// cursor rows to 5, the field selectors to 1, and the layout to one undefined field.
TEST_F(DatabaseModel, ResetGivesEveryRememberedInputItsStartValue) {
    lay_out({10, 5, 20});
    Database::layout.headings[2] = "Tel";
    Database::identifier = "KONYV";
    Database::header = "Konyvtar";
    Database::current_row = 7;
    Database::first_row = 3;
    Database::row_count = 0;
    Database::loaded = Database::data_changed = Database::form_changed = true;
    Database::files_deleted = true;
    Database::data_file_name = "/tmp/KONYV.KDT";
    FilteredView::range_first = 4;
    FilteredView::range_last = 9;
    FilteredView::current = FilteredView::first = FilteredView::last = 6;
    list_cursor_row = 12;
    GridState::bar_column = 30;
    GridState::bar_row = 17;
    GridState::last_row_number = 99;
    SearchState::text = "abc";
    SearchState::replace_text = "xyz";
    FilteredView::mask = "??A";
    count_text = "Pest";
    SearchState::field = 0;
    sum_field = count_field = sort_field = FilteredView::mask_field = 3;
    sort_ascending = false;
    FilteredView::by_range = true;
    SearchState::keep_row = true;
    marked_text = "marked";

    database_reset_hook();

    EXPECT_EQ(Database::current_row, 0);
    EXPECT_EQ(Database::first_row, 1);
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(FilteredView::range_first, 1);
    EXPECT_EQ(FilteredView::range_last, 1);
    EXPECT_EQ(FilteredView::current, 0);
    EXPECT_EQ(FilteredView::first, 0);
    EXPECT_EQ(FilteredView::last, 0);
    EXPECT_EQ(list_cursor_row, 5);
    EXPECT_EQ(GridState::bar_column, 1);
    EXPECT_EQ(GridState::bar_row, 5);
    EXPECT_EQ(GridState::last_row_number, 1);
    EXPECT_EQ(SearchState::text, "");
    EXPECT_EQ(SearchState::replace_text, "");
    EXPECT_EQ(FilteredView::mask, "");
    EXPECT_EQ(count_text, "");
    EXPECT_EQ(SearchState::field, 1);
    EXPECT_EQ(sum_field, 1);
    EXPECT_EQ(count_field, 1);
    EXPECT_EQ(sort_field, 1);
    EXPECT_EQ(FilteredView::mask_field, 1);
    EXPECT_TRUE(sort_ascending);
    EXPECT_FALSE(FilteredView::by_range);
    EXPECT_FALSE(SearchState::keep_row);
    EXPECT_EQ(marked_text, "");
    EXPECT_EQ(Database::identifier, "");
    EXPECT_EQ(Database::header, "");
    EXPECT_EQ(Database::layout.field_count, 1);
    for (int i = 1; i <= max_fields; ++i) {
        EXPECT_EQ(Database::layout.lengths[i], 0) << "field " << i;
        EXPECT_EQ(Database::layout.headings[i], "") << "field " << i;
    }
    EXPECT_FALSE(Database::layout.defined()) << "the grid refuses to open";

    // Left as they were: the flags, the file names, the derived layout.
    EXPECT_TRUE(Database::loaded);
    EXPECT_TRUE(Database::data_changed);
    EXPECT_TRUE(Database::form_changed);
    EXPECT_TRUE(Database::files_deleted);
    EXPECT_EQ(Database::data_file_name, "/tmp/KONYV.KDT");
    // The start and width derived from the lengths 10, 5 and 20 (18 and 38) stay as they were,
    // even though the lengths were reset to 0.
    EXPECT_EQ(Database::layout.starts[3], 18);
    EXPECT_EQ(Database::layout.line_width, 38);
}

}  // namespace

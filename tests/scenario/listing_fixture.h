// The listing commands on a headless PC with a database the test lays out
// and fills field by field; the printer stream is read from the headless
// printer. Builds on the grid's fixture (screen services, warnings seen on
// row 12, scripted keys).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input/keys.h"
#include "console/headless/headless.h"
#include "grid_fixture.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/shell/dispatch.h"

namespace listing_test {

using grid_test::utf8;
using console::scan::up;
using console::scan::down;
using console::scan::page_up;
using console::scan::page_down;
using console::scan::home;
using console::scan::end;
using console::ascii::enter;
using console::ascii::esc;
using console::ascii::backspace;
using console::ascii::ctrl_f;
using console::ascii::ctrl_g;
using console::ascii::ctrl_l;

class ListingTest : public grid_test::GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        FilteredView::mask_on = false;
        FilteredView::count = 0;
        sort_part = false;
        io_error = 0;
        MenuState::item = 1;
        watch({ListingTexts::empty_database, ListingTexts::whole_list, ListingTexts::no_such_data,
               ListingTexts::no_such_row, ListingTexts::bad_row, ListingTexts::first_row,
               ListingTexts::last_row, ListingTexts::not_in_filtered});
    }
    void TearDown() override {
        FilteredView::mask_on = false;
        Settings::list_to_printer = false;
        GridTest::TearDown();
    }

    // Appends a row holding the fields' texts (UTF-8), each from its
    // field's first column; the rest of the field stays blank.
    static void add_row(const std::vector<std::string>& fields) {
        ASSERT_TRUE(Database::can_add_row());
        Database::current_row = Database::row_count = Database::row_count + 1;
        Database::add_blank_row();
        Row& row = Database::rows[Database::row_count];
        for (size_t f = 0; f < fields.size(); ++f) {
            const std::string text = console::utf8_to_cp437(fields[f]);
            const int field = static_cast<int>(f) + 1;
            for (int k = 0; k < Database::layout.lengths[field] && k < static_cast<int>(text.size()); ++k)
                row.at(Database::layout.starts[field] + k) = static_cast<uint8_t>(text[static_cast<size_t>(k)]);
        }
        Database::current_row = 1;
    }
    // The text of field f of row r, UTF-8, without trailing blanks.
    static std::string value(int r, int f) { return trimmed(utf8(Database::rows[r].field_text(f))); }

    static std::string right4(int64_t n) {
        std::string s = std::to_string(n);
        return std::string(s.size() < 4 ? 4 - s.size() : 0, ' ') + s;
    }
    // A key that arrives together with the key before it (typed ahead).
    static headless::ScriptKey together(headless::ScriptKey k) {
        k.together = true;
        return k;
    }
    // The warnings as UTF-8, for comparing with `messages`.
    static std::vector<std::string> texts(std::initializer_list<std::string_view> cp437) {
        std::vector<std::string> out;
        for (std::string_view t : cp437) out.push_back(utf8(t));
        return out;
    }
};

}  // namespace listing_test

// The grid fixture with what the editing commands' scenarios share: every
// warning of the editing commands watched, fields filled from UTF-8 texts,
// and the help row and the screen read as text.
#pragma once
#include <string>

#include "grid_fixture.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/editing_texts.h"
#include "korvalis/editing/field_splice.h"

namespace grid_test {

constexpr uint8_t ctrl_a = 1, ctrl_b = 2, ctrl_c = 3, ctrl_f = 6, ctrl_k = 11, ctrl_l = 12,
                  ctrl_n = 14, ctrl_left = 115;

class EditingTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        watch({EditingTexts::not_found, EditingTexts::nothing_to_replace, EditingTexts::memory_full,
               EditingTexts::empty_database, EditingTexts::all_deleted});
        SearchState::restart = true;
        SearchState::keep_row = false;
        SearchState::ask_each = true;
        SearchState::row = 0;
        SearchState::position = 0;
        FilteredView::mask_on = false;
    }

    // Field f of table row r gets a UTF-8 text.
    static void put(int r, int f, const std::string& utf8_text) {
        put_field_text(Database::rows[r], f, console::utf8_to_cp437(utf8_text));
    }
    static std::string help_row() { return trimmed(row(24)); }
    static std::string text_of(std::string_view cp437) { return utf8(cp437); }
    std::vector<std::string> want(std::initializer_list<std::string_view> cp437_texts) const {
        std::vector<std::string> out;
        for (std::string_view t : cp437_texts) out.push_back(utf8(t));
        return out;
    }
};

}  // namespace grid_test

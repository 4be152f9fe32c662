// A headless PC with the screen services started and a database in memory
// that the test lays out and fills; the test scripts keys, runs one command
// until the script ends, and reads the page, the messages shown and the
// database afterwards.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/input/keys.h"
#include "console/text/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/editing/grid.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/shell/hooks.h"
#include "korvalis/shell/menu.h"
#include "screen_fixture.h"

namespace grid_test {

using console::scan::up;
using console::scan::down;
using console::scan::left;
using console::scan::right;
using console::scan::home;
using console::scan::end;
using console::scan::page_up;
using console::scan::page_down;
using console::ascii::enter;
using console::ascii::esc;
using console::ascii::backspace;
using console::ascii::ctrl_g;

inline std::string utf8(std::string_view cp437) { return console::cp437_to_utf8(std::string(cp437)); }

class GridTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        reset_menu_state();
        Database::block_limit = -1;
        release_rows();
        Database::layout = FieldLayout{};
        database_reset_hook();
        Database::loaded = true;
        Database::data_changed = Database::form_changed = false;
        GridRun::placeholder = false;
        known_messages.clear();
        messages.clear();
        shown_before.clear();
        LineEditor::insert_mode = true;
        LineEditor::accent_mode = true;
        also_on_present = nullptr;
        // Every page presented: the warning window's text, when one is
        // open, then a test's own watch.
        headless::on_present([this] {
            std::string line = headless::row_utf8(12);
            std::string shown;
            for (const std::string& known : known_messages)
                if (line.find(known) != std::string::npos) shown = known;
            if (!shown.empty() && shown != shown_before) messages.push_back(shown);
            shown_before = shown;
            if (also_on_present) also_on_present();
        });
    }
    void TearDown() override {
        headless::on_present(nullptr);
        release_rows();
        Database::block_limit = -1;
        Database::loaded = false;
        GridRun::placeholder = false;
        ScreenTest::TearDown();
    }

    // A run cut off by the end of the script may leave the empty table's
    // placeholder row behind.
    static void release_rows() {
        if (GridRun::placeholder && Database::row_count == 0) Database::release_row(1);
        GridRun::placeholder = false;
        Database::clear_rows();
    }

    // The warnings a test waits for, in UTF-8; each is recorded once per
    // showing, in order.
    std::vector<std::string> known_messages;
    std::vector<std::string> messages;
    std::string shown_before;
    // Called at every present after the warnings are recorded.
    std::function<void()> also_on_present;
    void watch(std::initializer_list<std::string_view> cp437_texts) {
        for (std::string_view t : cp437_texts) known_messages.push_back(utf8(t));
    }

    static void keys(std::initializer_list<headless::ScriptKey> list) { headless::push(list); }
    static headless::ScriptKey key(uint8_t c) { return headless::key(c); }
    static headless::ScriptKey ext(uint8_t scan) { return headless::ext(scan); }
    static void type(const std::string& text) { headless::type(text); }
    // The key that closes a warning, after a pause in which the warning is
    // on the screen (and recorded in `messages`).
    static headless::ScriptKey dismiss() { return headless::after(200, headless::key(' ')); }

    // Runs the command until the script has no key left.
    static void run(const std::function<void()>& command) {
        try {
            command();
        } catch (const headless::ScriptEnded&) {
        }
    }

    static void lay_out(const std::vector<int>& lengths, const std::vector<std::string>& headings = {}) {
        FieldLayout& layout = Database::layout;
        layout.field_count = static_cast<uint8_t>(lengths.size());
        for (size_t i = 0; i < lengths.size(); ++i) {
            layout.lengths[i + 1] = static_cast<uint8_t>(lengths[i]);
            std::string h = i < headings.size() ? headings[i] : std::string();
            h.resize(lengths[i], ' ');
            layout.headings[i + 1] = h;
        }
        layout.compute_starts();
    }
    // Rows 1..n whose first field reads "row <number>"; current row 1.
    static void fill_rows(int n) {
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(Database::can_add_row());
            Database::current_row = Database::row_count = i;
            Database::add_blank_row();
            std::string label = ("row " + std::to_string(i)).substr(0, Database::layout.lengths[1]);
            for (size_t k = 0; k < label.size(); ++k)
                Database::rows[i].at(Database::layout.starts[1] + static_cast<int>(k)) =
                    static_cast<uint8_t>(label[k]);
        }
        Database::current_row = n > 0 ? 1 : 0;
    }
    static std::string row(int r, int column = 1, int width = 80) {
        return headless::row_utf8(r, column, width);
    }
    static std::string trimmed(std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    // Field f of table row n, without trailing blanks.
    static std::string field(int n, int f) { return trimmed(Database::rows[n].field_text(f)); }
    static bool attrs_are(int column, int r, int width, uint8_t a) {
        for (int c = column; c < column + width; ++c)
            if (console::cell_attr(c, r) != a) return false;
        return true;
    }
};

}  // namespace grid_test

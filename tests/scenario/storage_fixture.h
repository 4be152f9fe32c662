// A headless PC with the screen services started, a fresh temporary folder
// as the current directory and an empty database; database files are laid
// out by the test from the bytes of their format. The test scripts keys,
// runs one command until the script ends, and reads the messages shown, the
// database and the files afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/input/keys.h"
#include "console/files/files.h"
#include "console/files/files_testing.h"
#include "console/text/glyphs.h"
#include "korvalis/model/database.h"
#include "korvalis/database/database_guard.h"
#include "korvalis/database/database_load.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/shell/menu.h"
#include "screen_fixture.h"

namespace storage_test {

using console::ascii::enter;
using console::ascii::esc;
using console::ascii::backspace;
using console::scan::up;
using console::scan::down;

inline std::string utf8(std::string_view cp437) { return console::cp437_to_utf8(std::string(cp437)); }

// ---- files from the byte layout -------------------------------------------------

// A length byte, the text, blanks up to `size` characters.
inline std::string text_field(const std::string& text, size_t size) {
    std::string out(1, static_cast<char>(text.size()));
    out += text;
    out.resize(1 + size, ' ');
    return out;
}

// The form record: identifier (0), header (9), field count (90), lengths
// (91-99), headings of 81 bytes each (100-828).
inline std::string form_bytes(const std::string& identifier, const std::string& header,
                              const std::vector<int>& lengths,
                              const std::vector<std::string>& headings = {}) {
    std::string b = text_field(identifier, 8) + text_field(header, 80);
    b += static_cast<char>(lengths.size());
    for (size_t i = 0; i < 9; ++i) b += static_cast<char>(i < lengths.size() ? lengths[i] : 0);
    for (size_t i = 0; i < 9; ++i) b += text_field(i < headings.size() ? headings[i] : "", 80);
    return b;
}

// One data record: 80 and the row's characters, blanks to 80.
inline std::string record(const std::string& text) {
    std::string r(1, '\x50');
    r += text;
    r.resize(81, ' ');
    return r;
}

inline std::string records(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += record(r);
    return out;
}

class StorageTest : public ScreenTest {
protected:
    std::string dir;       // the test's folder, the current directory
    std::string old_cwd;

    void SetUp() override {
        ScreenTest::SetUp();
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        old_cwd = buffer;
        char pattern[] = "/tmp/storage_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(dir.c_str(), 0777);  // reachable when a test drops its privileges
        ASSERT_EQ(chdir(dir.c_str()), 0);
        console::files_testing::reset();
        reset_menu_state();
        Database::block_limit = -1;
        Database::clear_rows();
        Database::reset();
        Database::loaded = Database::data_changed = false;
        Database::form_changed = Database::files_deleted = false;
        Database::data_file_name.clear();
        Database::form_file_name.clear();
        DatabaseFiles::forget_cut_file();
        DatabaseGuard::release();
        FilteredView::mask_on = false;
        FilteredView::by_range = false;
        LineEditor::insert_mode = true;
        LineEditor::accent_mode = false;
        io_error = 0;
        headless::on_present([this] { look(); });
    }
    void TearDown() override {
        headless::on_present(nullptr);
        console::files_testing::reset();
        DatabaseGuard::release();
        Database::clear_rows();
        Database::reset();
        Database::loaded = Database::data_changed = false;
        Database::form_changed = Database::files_deleted = false;
        Database::block_limit = -1;
        FilteredView::mask_on = false;
        FilteredView::by_range = false;
        ASSERT_EQ(chdir(old_cwd.c_str()), 0);
        std::string cmd = "chmod -R u+rwx '" + dir + "' && rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
        ScreenTest::TearDown();
    }

    // ---- what the screen showed ---------------------------------------------------

    // The texts a test waits for (code page); each is recorded once per
    // showing, in order, in UTF-8.
    std::vector<std::string> known;
    std::vector<std::string> messages;
    std::vector<bool> on_screen;
    // Runs at the present that first shows a known text (index into known).
    std::function<void(size_t)> when_shown;
    void watch(std::initializer_list<std::string> cp437_texts) {
        for (const std::string& t : cp437_texts) {
            known.push_back(utf8(t));
            on_screen.push_back(false);
        }
    }
    // Starts a new record (a test that repeats its command).
    void forget() {
        messages.clear();
        on_screen.assign(known.size(), false);
    }
    // The I/O error dialog's question, as recorded.
    static std::string retry_shown() { return utf8(IoErrorMessages::retry_question); }
    void look() {
        const std::string page = headless::screen_utf8();
        for (size_t i = 0; i < known.size(); ++i) {
            const bool now = page.find(known[i]) != std::string::npos;
            if (now && !on_screen[i]) {
                messages.push_back(known[i]);
                if (when_shown) when_shown(i);
            }
            on_screen[i] = now;
        }
    }

    // ---- keys -------------------------------------------------------------------------

    static void keys(std::initializer_list<headless::ScriptKey> list) { headless::push(list); }
    static headless::ScriptKey key(uint8_t c) { return headless::key(c); }
    static headless::ScriptKey ext(uint8_t scan) { return headless::ext(scan); }
    static void type(const std::string& text) { headless::type(text); }
    // Clears an edit field of up to n characters (the cursor stands at its end).
    static void erase(int n) {
        for (int i = 0; i < n; ++i) keys({key(backspace)});
    }
    // Closes a warning after a pause in which it is on the screen (a key
    // already waiting is read without the page being shown).
    static headless::ScriptKey dismiss() { return headless::after(200, headless::key(' ')); }
    // Answers a question after such a pause.
    static headless::ScriptKey answer(uint8_t c) { return headless::after(200, headless::key(c)); }

    static void run(const std::function<void()>& command) {
        try {
            command();
        } catch (const headless::ScriptEnded&) {
            ADD_FAILURE() << "the command waited for a key the script did not have";
        }
        EXPECT_EQ(headless::keys_left(), 0u) << "keys left over";
    }

    // ---- files ---------------------------------------------------------------------

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const {
        struct stat st {};
        return stat(path(name).c_str(), &st) == 0;
    }
    // Every name in the folder, hidden ones (temporary files) included.
    std::vector<std::string> listing(const std::string& sub = "") const {
        std::vector<std::string> out;
        console::DirSearch s;
        console::DirEntry e;
        const std::string where = sub.empty() ? dir : path(sub);
        for (int err = console::find_first(where + "/*.*", console::attr::hidden | console::attr::directory, s, e);
             err == 0; err = console::find_next(s, e))
            if (e.name != "." && e.name != "..") out.push_back(e.name);
        return out;
    }

    // Puts KONYV.KFO (fields 10 and 20) and KONYV.KDT with the rows on disk
    // and loads them as the Start menu does after the picker.
    static std::string konyv_form() { return form_bytes("KONYV", "Konyvek", {10, 20}, {"Szerzo", "Cim"}); }
    void load_konyv(const std::vector<std::string>& rows) {
        put("KONYV.KFO", konyv_form());
        put("KONYV.KDT", records(rows));
        Database::data_file_name = path("KONYV.KDT");
        Database::form_file_name = DatabaseFiles::form_name_of(Database::data_file_name);
        ASSERT_TRUE(DatabaseFiles::read_database());
    }
    // Rows "r1".."rn".
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i) out.push_back("r" + std::to_string(i));
        return out;
    }
};

// Runs `body` with the effective user nobody when we are root, so that a
// folder's permissions apply.
template <typename F>
void as_unprivileged(F body) {
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);
    }
    body();
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
}

}  // namespace storage_test

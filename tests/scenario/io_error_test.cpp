// The retry dialog and the loops that use it: retry then success, giving up
// with N and with Esc, the texts on row 13, the beeps, the directory search
// loop and the printer writes that stop after "N".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/text/cp437_table.h"
#include "console/files/files.h"
#include "korvalis/screen/io_error.h"
#include "screen_fixture.h"

using headless::after;
using headless::key;

// Answers arrive a while after the dialog is up, as a person's would: a key
// already waiting is read without the page being shown.
headless::ScriptKey answer(uint8_t code) { return after(300, key(code)); }

namespace {

class IoErrorTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        io_error = 0;
        search_error = 0;
        search_ok = true;
        headless::clear_tones();
    }
    void TearDown() override {
        headless::on_present(nullptr);
        ScreenTest::TearDown();
    }
    // Row 13 as it looked at the first present that showed the dialog.
    std::string dialog_row;
    uint8_t dialog_text_attr = 0;
    uint8_t dialog_frame_attr = 0;
    void watch_dialog() {
        headless::on_present([this] {
            std::string row = headless::row_utf8(13);
            size_t at = row.find("Próbálkozzak");
            if (at == std::string::npos || !dialog_row.empty()) return;
            dialog_row = row;
            std::string bytes = headless::row_text(13);
            int first = static_cast<int>(bytes.find_first_not_of(' ', 1));
            dialog_frame_attr = console::cell_attr(first + 1, 13);  // the frame's side
            dialog_text_attr = console::cell_attr(first + 3, 13);   // the first letter
        });
    }
};

std::string inside_frame(const std::string& row_utf8) {
    // "║ text ║" -> "text": the message window has double sides.
    size_t open = row_utf8.find("║");
    size_t close = row_utf8.rfind("║");
    if (open == std::string::npos || close == open) return "(no window: " + row_utf8 + ")";
    std::string inner = row_utf8.substr(open + 3, close - open - 3);
    size_t a = inner.find_first_not_of(' ');
    size_t b = inner.find_last_not_of(' ');
    return inner.substr(a, b - a + 1);
}

TEST_F(IoErrorTest, RetryRepeatsTheOperationUntilItSucceeds) {
    fill_pattern();
    std::string before = page();
    watch_dialog();
    int calls = 0;
    headless::push({answer('I'), answer('i')});
    bool ok = with_retry([&] { return ++calls < 3 ? 150 : 0; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(io_error, 0);
    EXPECT_EQ(inside_frame(dialog_row), "A lemez írásvédett! Próbálkozzak újra? (I / N)");
    EXPECT_EQ(page(), before);  // the dialog puts the screen back
    // Two error beeps for each failure: 600 Hz then 400 Hz, 30 ms each.
    ASSERT_EQ(headless::tones().size(), 4u);
    EXPECT_EQ(headless::tones()[0].freq_hz, 600);
    EXPECT_EQ(headless::tones()[1].freq_hz, 400);
    for (const auto& t : headless::tones()) EXPECT_EQ(t.ms, 30u);
}

TEST_F(IoErrorTest, NAndEscGiveUpWithZeroInIoErrorAndNInLastKey) {
    for (uint8_t code : {uint8_t('N'), uint8_t('n'), uint8_t(27)}) {
        SCOPED_TRACE(int(code));
        fill_pattern();
        std::string before = page();
        int calls = 0;
        // A key that is neither I nor N is ignored.
        headless::push({answer('x'), answer(code)});
        bool ok = with_retry([&] {
            ++calls;
            return 101;
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(io_error, 0);
        EXPECT_EQ(last_key.code, 78);
        EXPECT_EQ(page(), before);
    }
}

TEST_F(IoErrorTest, DialogSaysTheTextOfTheNumberOrIOHiba) {
    struct {
        int number;
        const char* line;
    } cases[] = {
        {150, "A lemez írásvédett! Próbálkozzak újra? (I / N)"},
        {2, "Az állomány nem található! Próbálkozzak újra? (I / N)"},
        {161, "Hiba eszközröl történö olvasás közben! Próbálkozzak újra? (I / N)"},
        {4, "I/O hiba! Próbálkozzak újra? (I / N)"},
        {17, "I/O hiba! Próbálkozzak újra? (I / N)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.number);
        dialog_row.clear();
        watch_dialog();
        io_error = c.number;
        headless::push(answer('I'));
        io_error_dialog();
        EXPECT_EQ(io_error, c.number);  // unchanged after "I"
        EXPECT_EQ(last_key.code, 73);
        EXPECT_EQ(inside_frame(dialog_row), c.line);
        // A red window with a yellow frame and white text.
        EXPECT_EQ(dialog_text_attr, 0x4F);
        EXPECT_EQ(dialog_frame_attr, 0x4E);
    }
}

TEST_F(IoErrorTest, EveryTextFitsFortyCharactersAndTheWindowFitsTheScreen) {
    for (size_t i = 0; i < IoErrorMessages::count; ++i) {
        const auto& e = IoErrorMessages::table[i];
        EXPECT_LE(e.text.size(), 40u) << e.number;
        EXPECT_LE(IoErrorMessages::dialog_text(e.number).size() + 4, 80u) << e.number;
    }
    EXPECT_EQ(IoErrorMessages::text_for(103), console::cp437_text("Az állomány nincs nyitva").str());
}

TEST_F(IoErrorTest, DialogIsSilentWithErrorSoundsOff) {
    Settings::error_sound = false;
    io_error = 152;
    headless::push(answer('N'));
    io_error_dialog();
    EXPECT_TRUE(headless::tones().empty());
    EXPECT_EQ(io_error, 0);
}

// A real file operation: the folder is missing, the user creates it while
// the dialog waits (here, when the dialog is first shown) and answers "I".
TEST_F(IoErrorTest, RetriedFileWriteSucceedsOnceTheFolderExists) {
    char tmpl[] = "/tmp/korvalis-io-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string base = tmpl;
    std::string folder = base + "/later";
    bool created = false;
    headless::on_present([&] {
        if (!created && headless::row_utf8(13).find("Próbálkozzak") != std::string::npos) {
            created = mkdir(folder.c_str(), 0755) == 0;
            dialog_row = headless::row_utf8(13);
        }
    });
    console::RecordFile file;
    headless::push(answer('I'));
    bool ok = with_retry([&] { return console::begin_replace(file, folder + "/A.KDT", 81); });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(created);
    EXPECT_NE(dialog_row.find("Az útvonal nem található"), std::string::npos);
    uint8_t record[81] = {80};
    EXPECT_TRUE(with_retry([&] { return console::write_record(file, record); }));
    EXPECT_TRUE(with_retry([&] { return console::commit_replace(file); }));
    EXPECT_TRUE(console::file_readable(folder + "/A.KDT"));
    EXPECT_EQ(std::system(("rm -rf " + base).c_str()), 0);
}

TEST_F(IoErrorTest, SearchLoopTakesNoMoreFilesAsSuccessAndReportsGivingUp) {
    // 18 is the normal end of a listing: no dialog.
    int result = search_with_retry([] { return 18; });
    EXPECT_EQ(result, 18);
    EXPECT_TRUE(search_ok);
    EXPECT_EQ(headless::keys_left(), 0u);

    // A failure, "I", then the search works.
    int calls = 0;
    headless::push(answer('I'));
    result = search_with_retry([&] { return ++calls == 1 ? 3 : 0; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(search_ok);

    // A failure and "N": the caller learns that the user gave up.
    headless::push(answer('N'));
    result = search_with_retry([] { return 152; });
    EXPECT_EQ(result, search_abandoned);
    EXPECT_TRUE(search_ok);
    EXPECT_EQ(search_error, 0);
    EXPECT_EQ(io_error, 0);
    EXPECT_EQ(last_key.code, 78);
}

TEST_F(IoErrorTest, PrinterWritesStopAfterNUntilLastKeyChanges) {
    headless::set_printer_error(152);
    headless::push(answer('I'));
    headless::push(answer('N'));
    print_text("\x1b@");
    EXPECT_EQ(headless::printer_writes_refused(), 2);  // tried, "I", tried again, "N"
    EXPECT_EQ(last_key.code, 78);

    // The rest of the list is skipped without asking again.
    headless::set_printer_error(0);
    print_line("row 1");
    print_text("row 2");
    EXPECT_EQ(headless::printer_output(), "");
    EXPECT_EQ(headless::keys_left(), 0u);

    // Something else set last_key: printing works again.
    last_key.code = 0;
    print_line("row 3");
    print_text("x");
    EXPECT_EQ(headless::printer_output(), "row 3\r\nx");
}

TEST_F(IoErrorTest, PrinterRetryResendsTheWholeText) {
    headless::set_printer_error(159);
    dialog_row.clear();
    watch_dialog();
    headless::on_present([&] {
        std::string row = headless::row_utf8(13);
        if (row.find("papír") != std::string::npos && dialog_row.empty()) {
            dialog_row = row;
            headless::set_printer_error(0);  // paper fed while the dialog waits
        }
    });
    headless::push(answer('I'));
    print_line(console::cp437_text("Név").str());
    EXPECT_EQ(headless::printer_output(), "N\x82v\r\n");
    EXPECT_EQ(inside_frame(dialog_row), "A nyomtatóból kifogyott a papír! Próbálkozzak újra? (I / N)");
}

}  // namespace

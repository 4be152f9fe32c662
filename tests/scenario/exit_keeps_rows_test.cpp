// The questions about unsaved changes when an "I" does not save: a save
// refused (a data file loaded without its partial last record), given up at
// the retry question, or stopped at the changed-on-disk question keeps the
// rows and the program; only an "N" to the question drops them.
#include <stdio.h>

#include "console/headless/headless.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/database/storage_texts.h"
#include "korvalis/shell/shell.h"
#include "fresh_machine.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;
using console::files_testing::Step;

class ExitKeepsRows : public StorageTest {
protected:
    // KONYV with rows r1-r3 and 40 bytes of a record cut short after them,
    // as the sample with 40 bytes appended.
    void put_cut_konyv() {
        put("KONYV.KFO", konyv_form());
        put("KONYV.KDT", records(numbered(3)) + std::string(40, 'z'));
    }
};

TEST_F(ExitKeepsRows, AnIWhoseSaveDidNotSaveKeepsTheRowsAndSaysSo) {
    struct Case {
        const char* name;
        bool cut_file;          // the data file has a partial record
        bool fail_write;        // the write fails (disk full)
        bool changed_on_disk;   // another program replaced the data file
        std::vector<headless::ScriptKey> answers;
        bool go_on;             // the caller may drop the rows
        bool written;
    };
    const Case cases[] = {
        {"partial record: refused", true, false, false, {answer('I'), dismiss()}, false, false},
        {"retry question answered N", false, true, false, {answer('I'), answer('N')}, false, false},
        {"changed on disk, answered N", false, false, true, {answer('I'), answer('N')}, false, false},
        {"N drops the rows", false, false, false, {answer('N')}, true, false},
        {"I that saves", false, false, false, {answer('I')}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseGuard::release();
        DatabaseFiles::forget_cut_file();
        if (c.cut_file) {
            put_cut_konyv();
            Database::data_file_name = path("KONYV.KDT");
            Database::form_file_name = path("KONYV.KFO");
            keys({dismiss()});  // the warning about the partial record
            run([] { ASSERT_TRUE(DatabaseFiles::read_database()); });
        } else {
            load_konyv(numbered(3));
        }
        const std::string on_disk = c.changed_on_disk ? records({"other"}) : get("KONYV.KDT");
        if (c.changed_on_disk) {
            // A new file under the name, as an editor's save leaves it.
            put("KONYV.new", on_disk);
            ASSERT_EQ(rename(path("KONYV.new").c_str(), path("KONYV.KDT").c_str()), 0);
        }
        if (c.fail_write) console::files_testing::fail_next(Step::write, ENOSPC);
        Database::rows[1].at(1) = 'X';
        Database::data_changed = true;

        for (const headless::ScriptKey& k : c.answers) headless::push(k);
        bool go_on = !c.go_on;
        run([&go_on] { go_on = unsaved_change_questions(); });
        console::files_testing::reset();
        EXPECT_EQ(go_on, c.go_on);
        if (!c.go_on) {
            EXPECT_TRUE(Database::data_changed) << "the change is still unsaved";
        }
        if (c.written) {
            EXPECT_FALSE(Database::data_changed);
        }
        EXPECT_EQ(Database::rows[1].at(1), 'X') << "the rows are still in memory";
        if (c.written) {
            EXPECT_EQ(get("KONYV.KDT").substr(0, 81), record("X1"));
        } else {
            EXPECT_EQ(get("KONYV.KDT"), on_disk) << "nothing was written";
        }
        EXPECT_EQ(last_key.code, 0);
    }
}

// The form data's save did not save: the data's question is not asked, and
// nothing is dropped.
TEST_F(ExitKeepsRows, AFailedFormSaveSkipsTheDataQuestion) {
    watch({std::string("\"KONYV\"") + std::string(st::form_not_saved),
           std::string("\"KONYV\"") + std::string(st::data_not_saved)});
    load_konyv(numbered(2));
    Database::header = "Uj";
    Database::form_changed = Database::data_changed = true;
    console::files_testing::fail_next(Step::write, ENOSPC);
    keys({answer('I'), answer('N')});
    bool go_on = true;
    run([&go_on] { go_on = unsaved_change_questions(); });
    EXPECT_FALSE(go_on);
    EXPECT_EQ(messages, std::vector<std::string>({known[0]}));
    EXPECT_TRUE(Database::form_changed);
    EXPECT_TRUE(Database::data_changed);
    EXPECT_EQ(get("KONYV.KFO"), konyv_form());
}

// The whole program: the sample's case of a data file with 40 bytes
// appended. Befejezés, Igen, "I": the refusal, then the menu bar again with
// the change in memory; Befejezés, Igen, "N" then ends the program.
TEST_F(ExitKeepsRows, TheProgramStaysWhenTheExitsSaveIsRefused) {
    put_cut_konyv();
    const std::string on_disk = get("KONYV.KDT");
    struct Ran {
        bool ended = false;
        int code = -1;
    };
    auto run_program = [](bool drop_at_last) {
        fresh_shell_machine(false);
        keys({key(' ')});                                   // the title
        keys({key('s'), key(enter), key(enter)});           // Start, betöltés, the picker's file
        keys({dismiss()});                                  // the partial record's warning
        keys({ext(77), key(enter)});                        // Felvitel, the grid
        keys({key('X'), key(enter), key(esc)});             // "r1X", kept
        keys({key(esc), key(esc), ext(down), key(enter)});  // Befejezés, Igen
        keys({answer('I'), dismiss()});                     // the refusal
        if (drop_at_last) keys({key(esc), ext(down), key(enter), answer('N')});
        Ran ran;
        try {
            ran.code = program_main();
            ran.ended = true;
        } catch (const headless::ScriptEnded&) {
        } catch (const headless::ProgramExit& e) {
            ran.ended = true;
            ran.code = e.code;
        }
        return ran;
    };

    const Ran stayed = run_program(false);
    EXPECT_FALSE(stayed.ended) << "the program ended with the row unsaved";
    EXPECT_FALSE(MenuState::quit);
    EXPECT_TRUE(MenuState::bar_active);
    EXPECT_EQ(MenuState::menu, 7);
    EXPECT_EQ(headless::row_utf8(24, 1, 22), "Kilépés a rendszerböl.") << "the menu bar's help";
    EXPECT_TRUE(Database::data_changed);
    ASSERT_GE(Database::row_count, 1);
    EXPECT_EQ(Database::rows[1].text(3), "r1X");
    EXPECT_EQ(get("KONYV.KDT"), on_disk);
    // A fresh start of the program: nothing of the first run's database.
    release_save_slots();
    Database::clear_rows();
    Database::loaded = Database::data_changed = Database::form_changed = false;
    DatabaseGuard::release();
    DatabaseFiles::forget_cut_file();
    const Ran dropped = run_program(true);
    EXPECT_TRUE(dropped.ended) << headless::screen_utf8();
    EXPECT_EQ(dropped.code, 0);
    EXPECT_EQ(headless::keys_left(), 0u);
    EXPECT_EQ(get("KONYV.KDT"), on_disk);
}

}  // namespace
}  // namespace storage_test

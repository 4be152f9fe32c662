// The recovery copy written when korvalis is ended from outside with
// unsaved changes: where it goes, what it holds, that it never replaces a
// file, that it can be loaded, and the note the next start reads.
#include "korvalis/database/recovery_copy.h"

#include <signal.h>

#include "console/console.h"
#include "korvalis/editing/grid.h"
#include "korvalis/shell/emergency_save.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

class RecoveryCopyTest : public StorageTest {
protected:
    // Loads a database file as the picker would and checks its rows.
    std::vector<std::string> rows_of(const std::string& data_name) {
        Database::data_file_name = path(data_name);
        Database::form_file_name = DatabaseFiles::form_name_of(Database::data_file_name);
        EXPECT_TRUE(DatabaseFiles::read_database());
        std::vector<std::string> out;
        for (int32_t i = 1; i <= Database::row_count; ++i) {
            std::string text = Database::rows[i].text();
            text.erase(text.find_last_not_of(' ') + 1);
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(RecoveryCopyTest, NothingIsWrittenWithoutUnsavedChanges) {
    const RecoveryCopy::Outcome none = RecoveryCopy::write_if_needed();
    EXPECT_FALSE(none.needed);
    load_konyv(numbered(3));
    const RecoveryCopy::Outcome saved = RecoveryCopy::write_if_needed();
    EXPECT_FALSE(saved.needed);
    EXPECT_EQ(RecoveryCopy::report(saved), "");
    EXPECT_EQ(listing(), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO"}));
}

TEST_F(RecoveryCopyTest, TheCopyHoldsEveryRowAndNeverReplacesAFile) {
    load_konyv(numbered(10));
    Database::rows[2].at(1) = 'X';
    Database::data_changed = true;
    // A command had narrowed the table to rows 3-5 and switched the mask on.
    Database::first_row = 3;
    Database::row_count = 5;
    FilteredView::mask_on = true;
    // The program's own filter goes back afterwards: later tests save
    // filtered lists through it.
    const auto installed_filter = DatabaseFiles::mask_filter_matches;
    DatabaseFiles::mask_filter_matches = [](int32_t) { return false; };

    const RecoveryCopy::Outcome first = RecoveryCopy::write_if_needed();
    DatabaseFiles::mask_filter_matches = installed_filter;
    ASSERT_TRUE(first.written) << first.error;
    EXPECT_EQ(first.data_name, path("KONYV~01.KDT"));
    EXPECT_EQ(Database::first_row, 3) << "the working range is put back";
    EXPECT_EQ(Database::row_count, 5);
    EXPECT_EQ(get("KONYV~01.KFO"), konyv_form()) << "the form record a save would write";
    EXPECT_EQ(get("KONYV.KDT"), records(numbered(10))) << "the database itself is untouched";

    // A second run finds the first copy and takes the next number; a lone
    // form file of a third number is passed over too.
    put("KONYV~03.KFO", "stray");
    Database::first_row = 1;
    Database::row_count = 10;
    FilteredView::mask_on = false;
    Database::rows[1].at(1) = 'Y';
    ASSERT_TRUE(RecoveryCopy::write_if_needed().written);
    Database::rows[1].at(1) = 'Z';
    const RecoveryCopy::Outcome third = RecoveryCopy::write_if_needed();
    ASSERT_TRUE(third.written);
    EXPECT_EQ(third.data_name, path("KONYV~04.KDT"));
    EXPECT_EQ(get("KONYV~03.KFO"), "stray");

    std::vector<std::string> expected = numbered(10);
    expected[1] = "X2";
    EXPECT_EQ(rows_of("KONYV~01.KDT"), expected);
    EXPECT_EQ(Database::identifier, "KONYV");
    expected[0] = "Y1";
    EXPECT_EQ(rows_of("KONYV~02.KDT"), expected);
    expected[0] = "Z1";
    EXPECT_EQ(rows_of("KONYV~04.KDT"), expected);
}

// A copy is no easier to read than the file it stands for, whatever the
// umask; an owner and group that are not the saver's follow where the
// saver may give them (root here).
TEST_F(RecoveryCopyTest, EachCopyHasTheAccessOfTheFileItStandsFor) {
    struct Case {
        mode_t data, form;
        bool form_gone;
    };
    const Case cases[] = {{0600, 0600, false}, {0640, 0604, false}, {0660, 0, true}};
    const mode_t old_mask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.data) + " " + std::to_string(c.form));
        for (const std::string& name : listing())
            if (name != "." && name != "..") unlink(path(name).c_str());
        DatabaseGuard::release();
        load_konyv(numbered(2));
        ASSERT_EQ(chmod(path("KONYV.KDT").c_str(), c.data), 0);
        ASSERT_EQ(chmod(path("KONYV.KFO").c_str(), c.form), 0);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(path("KONYV.KDT").c_str(), 4321, 4322), 0);
        }
        if (c.form_gone) {
            ASSERT_EQ(unlink(path("KONYV.KFO").c_str()), 0);
        }
        Database::data_changed = true;
        ASSERT_TRUE(RecoveryCopy::write_if_needed().written);
        struct stat data {}, form {};
        ASSERT_EQ(stat(path("KONYV~01.KDT").c_str(), &data), 0);
        ASSERT_EQ(stat(path("KONYV~01.KFO").c_str(), &form), 0);
        EXPECT_EQ(data.st_mode & 07777, c.data);
        EXPECT_EQ(form.st_mode & 07777, c.form_gone ? c.data : c.form);
        if (root) {
            EXPECT_EQ(data.st_uid, 4321u);
            EXPECT_EQ(data.st_gid, 4322u);
        }
    }
    umask(old_mask);
}

TEST_F(RecoveryCopyTest, AFolderThatCannotBeWrittenLeavesNothingAndSaysSo) {
    ASSERT_EQ(mkdir(path("ro").c_str(), 0777), 0);
    std::ofstream(path("ro/KONYV.KFO"), std::ios::binary) << konyv_form();
    std::ofstream(path("ro/KONYV.KDT"), std::ios::binary) << records({"egy"});
    Database::data_file_name = path("ro/KONYV.KDT");
    Database::form_file_name = path("ro/KONYV.KFO");
    ASSERT_TRUE(DatabaseFiles::read_database());
    Database::form_changed = true;
    chmod(path("ro").c_str(), 0555);
    as_unprivileged([&] {
        const RecoveryCopy::Outcome out = RecoveryCopy::write_if_needed();
        EXPECT_TRUE(out.needed);
        EXPECT_FALSE(out.written);
        EXPECT_NE(out.error, 0);
        EXPECT_NE(RecoveryCopy::report(out).find("nem sikerült"), std::string::npos);
    });
    EXPECT_EQ(listing("ro"), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO"}));
}

TEST_F(RecoveryCopyTest, TheNextStartReadsTheNoteOnce) {
    load_konyv(numbered(2));
    Database::data_changed = true;
    ASSERT_TRUE(RecoveryCopy::write_if_needed().written);
    ASSERT_TRUE(RecoveryCopy::write_if_needed().written);
    ASSERT_TRUE(exists(RecoveryCopy::note_name));
    // A copy the user has removed meanwhile is not announced.
    ASSERT_EQ(unlink(path("KONYV~01.KDT").c_str()), 0);

    const std::vector<std::string> lines = RecoveryCopy::take_notes(dir);
    EXPECT_EQ(lines, std::vector<std::string>({"KONYV~02.KDT (KONYV.KDT mentetlen adatai)"}));
    EXPECT_FALSE(exists(RecoveryCopy::note_name));
    EXPECT_TRUE(RecoveryCopy::take_notes(dir).empty());
}

TEST_F(RecoveryCopyTest, TheStartShowsEachCopyInAMessage) {
    put(RecoveryCopy::note_name, "KONYV~01.KDT\tKONYV.KDT\n");
    put("KONYV~01.KDT", "");
    watch({"V\x82szment\x82s: KONYV~01.KDT (KONYV.KDT mentetlen adatai)"});
    keys({dismiss()});
    run(announce_recovery_copies);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(exists(RecoveryCopy::note_name));
}

TEST_F(RecoveryCopyTest, TheEmergencyExitWritesTheCopyAndReportsIt) {
    load_konyv(numbered(2));
    Database::rows[1].at(1) = 'X';
    Database::data_changed = true;
    console::set_emergency_hook(emergency_save);
    testing::internal::CaptureStderr();
    int code = -1;
    try {
        console::emergency_exit(SIGHUP, 128 + SIGHUP);
    } catch (const headless::ProgramExit& e) {
        code = e.code;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 128 + SIGHUP);
    EXPECT_NE(said.find(path("KONYV~01.KDT")), std::string::npos) << said;
    EXPECT_NE(said.find("Mentés új néven"), std::string::npos) << said;
    EXPECT_EQ(get("KONYV~01.KDT"), records({"X1", "r2"}));
    // The hook runs once.
    testing::internal::CaptureStderr();
    EXPECT_THROW(console::emergency_exit(SIGTERM, 128 + SIGTERM), headless::ProgramExit);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(exists("KONYV~02.KDT"));
}

// Ended from outside while a field of the grid is typed into: the copy
// holds the field as Enter would have kept it (cut to the field, a number
// right-aligned), and typing counts as a change of its own.
TEST_F(RecoveryCopyTest, TheFieldBeingTypedIntoIsInTheCopy) {
    const std::string sep(1, '\xB3');
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool other_row_changed;          // row 2 was changed and kept before
        std::vector<headless::ScriptKey> typed;
        std::string field_shown;         // field 1 on screen while typing
        std::vector<std::string> copy;   // the copy's rows; empty: no copy
    };
    const Case cases[] = {
        {"the typing is the only change", {"r1", "r2"}, false, {key('X')}, "r1X", {"r1X", "r2"}},
        {"with another row changed", {"r1", "r2"}, true, {key('X')}, "r1X", {"r1X", "Y2"}},
        {"a number right-aligned", {"r1", "r2"}, false,
         {key(backspace), key(backspace), key('1'), key('2')}, "12", {"        12", "r2"}},
        {"the empty table's first row", {}, false, {key('a'), key('b')}, "ab", {"ab        " + sep}},
        {"nothing typed: nothing to keep", {"r1", "r2"}, false, {}, "r1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : listing())
            if (name != "." && name != "..") unlink(path(name).c_str());
        DatabaseGuard::release();
        load_konyv(c.rows);
        Database::data_changed = Database::form_changed = false;
        if (c.other_row_changed) {
            Database::rows[2].at(1) = 'Y';
            Database::data_changed = true;
        }
        console::set_emergency_hook(emergency_save);
        for (const headless::ScriptKey& k : c.typed) headless::push(k);
        // SIGHUP once every key is typed and the field shows it.
        headless::on_present([&c] {
            if (headless::keys_left() == 0 && headless::row_text(5, 1, 10).rfind(c.field_shown, 0) == 0)
                console::emergency_exit(SIGHUP, 128 + SIGHUP);
        });
        testing::internal::CaptureStderr();
        int code = -1;
        try {
            enter_data();
        } catch (const headless::ProgramExit& e) {
            code = e.code;
        } catch (const headless::ScriptEnded&) {
        }
        headless::on_present(nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 128 + SIGHUP);
        if (c.copy.empty()) {
            EXPECT_FALSE(exists("KONYV~01.KDT"));
            EXPECT_EQ(said, "");
            continue;
        }
        ASSERT_TRUE(exists("KONYV~01.KDT")) << said;
        std::vector<std::string> rows = rows_of("KONYV~01.KDT");
        EXPECT_EQ(rows, c.copy);
        EXPECT_EQ(get("KONYV.KDT"), records(c.rows)) << "the database itself is untouched";
    }
}

}  // namespace
}  // namespace storage_test

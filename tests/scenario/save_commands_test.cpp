// The Mentés commands and the questions about unsaved changes: what each
// writes where, what it leaves alone, the refusals, the retry dialog on a
// folder that cannot be written, and the four questions.
#include "korvalis/database/save_commands.h"

#include "console/files/file_locks.h"
#include "korvalis/database/storage_texts.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;

// Fixture for the save commands: registers every message and question these tests may meet so that
// shown texts are recorded for comparison.
class SaveCommands : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // Each text is registered as a std::string; the list covers the refusals, the saving
        // window, the overwrite question and the I/O retry question.
        watch({std::string(st::saving), std::string(st::no_data_change), std::string(st::no_database),
               std::string(st::no_form_change), std::string(st::none_loaded),
               std::string(st::not_loaded_yet), std::string(st::overwrite_question),
               std::string(st::cut_file_kept), std::string(IoErrorMessages::retry_question)});
    }
    // Converts code page 437 texts into UTF-8, the form in which recorded messages are compared.
    std::vector<std::string> shown(std::initializer_list<std::string_view> cp437) {
        std::vector<std::string> out;
        for (std::string_view t : cp437) out.push_back(utf8(t));
        return out;
    }
    // Builds a question as it appears on screen: the identifier in double quotes followed directly
    // by the text, e.g. "\"KONYV\"" + text.
    static std::string question(const std::string& identifier, std::string_view text) {
        return "\"" + identifier + "\"" + std::string(text);
    }
};

TEST_F(SaveCommands, TheUpdateWritesOnlyAfterAChange) {
    load_konyv({"egy", "ketto"});
    // The file's identity before the command; an unchanged identity afterwards shows the command
    // wrote nothing.
    const console::FileIdentity loaded = console::identify_file(path("KONYV.KDT"));
    keys({dismiss()});
    run(update_database);
    EXPECT_EQ(messages, shown({st::no_data_change}));
    EXPECT_EQ(console::identify_file(path("KONYV.KDT")), loaded) << "nothing written";

    forget();
    Database::rows[2].at(1) = 'K';
    Database::data_changed = true;
    run(update_database);
    EXPECT_EQ(get("KONYV.KDT"), records({"egy", "Ketto"}));
    EXPECT_FALSE(Database::data_changed);
    // The update writes only the data file; the form file keeps the bytes load_konyv wrote.
    EXPECT_EQ(get("KONYV.KFO"), konyv_form()) << "the form file is not the update's";
}

// On a slow disk the user sees what is being saved while every sync waits:
// "Mentek!" and the target have been sent before the first one.
TEST_F(SaveCommands, TheSavingWindowIsShownWhileTheDiskIsSlow) {
    struct Case {
        const char* name;
        void (*command)();
        // When set, the form file is deleted first, so the update has to write both files.
        bool pair;  // the pair save (the form file gone) rather than one file
    };
    const Case cases[] = {{"the update", update_database, false},
                          {"the form data", save_form_data, false},
                          {"an incomplete pair", update_database, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the previous case's database before loading it again in the loop.
        DatabaseGuard::release();
        load_konyv({"egy"});
        if (c.pair) {
            ASSERT_EQ(unlink(path("KONYV.KFO").c_str()), 0);
        }
        // Both flags are set so either command has something to write.
        Database::data_changed = Database::form_changed = true;
        std::vector<std::string> at_syncs;  // the page as last sent, at each sync
        std::string sent;
        // Keeps rows 11 and 14 of the page as last presented; each sync records that snapshot, so
        // every sync must already show "Mentek!" and the target name.
        headless::on_present([&] { sent = headless::row_utf8(11) + headless::row_utf8(14); });
        console::files_testing::on_sync([&] { at_syncs.push_back(sent); });
        run(c.command);
        // Removes the sync hook so later tests' syncs are not recorded.
        console::files_testing::reset();
        headless::on_present(nullptr);
        ASSERT_FALSE(at_syncs.empty());
        // The pair case still runs the update, so its target is the data file.
        const std::string target = c.command == save_form_data ? "KONYV.KFO" : "KONYV.KDT";
        for (const std::string& page : at_syncs) {
            EXPECT_NE(page.find(utf8(st::saving)), std::string::npos) << page;
            EXPECT_NE(page.find(target), std::string::npos) << page;
        }
    }
}

TEST_F(SaveCommands, TheFormDataCommandWritesOnlyAfterAChange) {
    load_konyv({"egy"});
    keys({dismiss()});
    run(save_form_data);
    EXPECT_EQ(messages, shown({st::no_form_change}));

    forget();
    Database::header = "Uj";
    Database::form_changed = true;
    run(save_form_data);
    EXPECT_EQ(get("KONYV.KFO"), form_bytes("KONYV", "Uj", {10, 20}, {"Szerzo", "Cim"}));
    EXPECT_FALSE(Database::form_changed);
}

// The database lives in a folder the user may not write: "I" retries (the
// folder has been opened meanwhile), "N" gives up with the earlier file
// whole, no temporary file and the change still marked.
TEST_F(SaveCommands, AWriteIntoAReadOnlyFolderAsksToRetry) {
    // N first, then I, each on a fresh read-only folder.
    for (const uint8_t reply : {'N', 'I'}) {
        SCOPED_TRACE(reply);
        forget();
        ASSERT_EQ(mkdir(path("ro").c_str(), 0777), 0);
        put("ro/KONYV.KFO", konyv_form());
        put("ro/KONYV.KDT", records({"egy"}));
        Database::data_file_name = path("ro/KONYV.KDT");
        Database::form_file_name = path("ro/KONYV.KFO");
        ASSERT_TRUE(DatabaseFiles::read_database());
        ASSERT_EQ(chmod(path("ro/KONYV.KFO").c_str(), 0666), 0);
        ASSERT_EQ(chmod(path("ro/KONYV.KDT").c_str(), 0666), 0);
        // The files themselves stay writable (0666); only the folder is 0555, so no new file can
        // be created in it.
        ASSERT_EQ(chmod(path("ro").c_str(), 0555), 0);
        Database::rows[1].at(1) = 'E';
        Database::data_changed = Database::form_changed = true;
        const std::string folder = path("ro");
        when_shown = [this, reply, folder](size_t i) {
            if (known[i] != retry_shown() || reply != 'I') return;
            const bool root = geteuid() != getuid();
            if (root) {
                ASSERT_EQ(seteuid(0), 0);
            }
            chmod(folder.c_str(), 0777);
            if (root) {
                ASSERT_EQ(seteuid(65534), 0);
            }
        };
        keys({answer(reply)});
        as_unprivileged([this] { run(update_database); });
        when_shown = nullptr;
        // The retry question is recorded after "Mentek!", the saving text.
        EXPECT_EQ(messages, shown({st::saving, IoErrorMessages::retry_question}));
        // The dialog stands over "Mentek!".
        if (reply == 'N') {
            EXPECT_EQ(get("ro/KONYV.KDT"), records({"egy"}));
            EXPECT_TRUE(Database::data_changed) << "the exit still offers the save";
            // The form save is refused the same way; N again leaves its flag set and the form file
            // as it was.
            keys({answer('N')});
            as_unprivileged([this] { run(save_form_data); });
            EXPECT_TRUE(Database::form_changed);
            EXPECT_EQ(get("ro/KONYV.KFO"), konyv_form());
        } else {
            EXPECT_EQ(get("ro/KONYV.KDT"), records({"Egy"}));
            EXPECT_FALSE(Database::data_changed);
        }
        // Either way the folder holds only the two original files, with no temporary file left
        // behind.
        EXPECT_EQ(listing("ro"), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO"}));
        chmod(path("ro").c_str(), 0777);
        // Write access is restored first so the folder can be removed before the next reply.
        ASSERT_EQ(system(("rm -rf '" + path("ro") + "'").c_str()), 0);
    }
}

TEST_F(SaveCommands, ACopyWritesBothFilesElsewhereAndChangesNothing) {
    load_konyv({"egy", "ketto"});
    ASSERT_EQ(mkdir(path("masolat").c_str(), 0777), 0);
    Database::rows[1].at(1) = 'E';
    Database::data_changed = true;
    // The path offered is the database's folder; it is replaced.
    erase(static_cast<int>(dir.size()));
    type(path("masolat"));
    keys({key(enter)});
    run(copy_database);
    EXPECT_EQ(get("masolat/KONYV.KFO"), konyv_form());
    EXPECT_EQ(get("masolat/KONYV.KDT"), records({"Egy", "ketto"}));
    EXPECT_EQ(get("KONYV.KDT"), records({"egy", "ketto"})) << "its own file stays";
    // A copy does not count as a save: the change flag and the file name stay.
    EXPECT_TRUE(Database::data_changed);
    EXPECT_EQ(Database::data_file_name, path("KONYV.KDT"));

    // The offered path kept: the copy lands on the database's own files.
    forget();
    // Enter alone keeps the offered folder, so the copy goes onto the database's own files and
    // picks up the earlier 'E'.
    keys({key(enter)});
    run(copy_database);
    EXPECT_EQ(get("KONYV.KDT"), records({"Egy", "ketto"}));
    EXPECT_EQ(listing(), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO", "masolat"}));

    forget();
    keys({key(esc)});
    Database::rows[1].at(1) = 'X';
    run(copy_database);
    // After Esc the file keeps "Egy"; the later 'X' is not written.
    EXPECT_EQ(get("KONYV.KDT"), records({"Egy", "ketto"})) << "Esc writes nothing";
}

TEST_F(SaveCommands, ACopyNeedsALoadedDatabase) {
    keys({dismiss()});
    run(copy_database);
    EXPECT_EQ(messages, shown({st::no_database}));
}

TEST_F(SaveCommands, SavingUnderANewNameAsksBeforeOverwriting) {
    load_konyv({"egy", "ketto"});
    put("MAS.KDT", records({"mas"}));
    Database::data_changed = true;

    // "N" to the question and Enter: nothing is written.
    erase(5);
    type("mas");
    keys({key(enter), answer('N')});
    run(save_under_new_name);
    EXPECT_EQ(messages, shown({st::overwrite_question}));
    EXPECT_EQ(get("MAS.KDT"), records({"mas"}));
    EXPECT_FALSE(exists("MAS.KFO"));
    EXPECT_EQ(Database::identifier, "KONYV");

    // "N" and Down: asked again; a free identifier and a new header.
    forget();
    erase(5);
    type("mas");
    // Down after the question brings the identifier back for editing. Erasing 3 removes "mas";
    // erasing 7 removes the header "Konyvek".
    keys({ext(down), answer('N')});
    erase(3);
    type("uj");
    keys({key(enter)});
    erase(7);
    type("Uj fej");
    keys({key(enter)});
    run(save_under_new_name);
    EXPECT_EQ(messages, shown({st::overwrite_question, st::saving}));
    // The identifier in the form record keeps its typed case, "uj", while the file names are upper
    // case.
    EXPECT_EQ(get("UJ.KFO"), form_bytes("uj", "Uj fej", {10, 20}, {"Szerzo", "Cim"}));
    EXPECT_EQ(get("UJ.KDT"), records({"egy", "ketto"}));
    EXPECT_EQ(get("MAS.KDT"), records({"mas"}));
    // A save under a new name leaves the loaded database's identity, header and change flags
    // alone.
    EXPECT_EQ(Database::identifier, "KONYV");
    EXPECT_EQ(Database::header, "Konyvek");
    EXPECT_EQ(Database::data_file_name, path("KONYV.KDT"));
    EXPECT_TRUE(Database::data_changed);
    EXPECT_FALSE(Database::form_changed);

    // "I" overwrites.
    forget();
    erase(5);
    type("mas");
    // The trailing Enter accepts the offered header after the overwrite is allowed.
    keys({key(enter), answer('I'), key(enter)});
    run(save_under_new_name);
    EXPECT_EQ(get("MAS.KDT"), records({"egy", "ketto"}));
}

TEST_F(SaveCommands, SavingUnderANewNameNeedsALoadedDatabase) {
    keys({dismiss()});
    run(save_under_new_name);
    EXPECT_EQ(messages, shown({st::not_loaded_yet}));
}

TEST_F(SaveCommands, TheFilteredListByRowRange) {
    load_konyv(numbered(10));
    FilteredView::by_range = true;
    FilteredView::range_first = 3;
    FilteredView::range_last = 7;
    erase(5);
    type("resz");
    keys({key(enter), key(enter)});
    run(save_filtered_list);
    EXPECT_EQ(get("RESZ.KDT"), records({"r3", "r4", "r5", "r6", "r7"}));
    // Rows 3..7 are 5 records of 81 bytes each: 5 * 81 = 405.
    EXPECT_EQ(get("RESZ.KDT").size(), 405u);
    // The loaded table keeps all 10 rows and starts at row 1 again.
    EXPECT_EQ(Database::row_count, 10);
    EXPECT_EQ(Database::first_row, 1);
    EXPECT_EQ(Database::identifier, "KONYV");
}

TEST_F(SaveCommands, TheFilteredListByMask) {
    struct Case {
        const char* name;
        std::string mask;
        std::vector<std::string> rows;
    };
    // The mask "?1" matches a first field with '1' in its second column; of r1..r10 only r1 and
    // r10 qualify. The "x" case writes an empty file.
    const Case cases[] = {
        {"rows whose first field has 1 in its second column", "?1", {"r1", "r10"}},
        {"no row matches", "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_konyv(numbered(10));
        FilteredView::by_range = false;
        FilteredView::mask_field = 1;
        FilteredView::mask = c.mask;
        erase(5);
        type("maszk");
        keys({key(enter)});
        // From the second case on MASZK.KDT already exists, so the overwrite question is answered
        // I.
        if (exists("MASZK.KDT")) keys({answer('I')});
        keys({key(enter)});
        run(save_filtered_list);
        EXPECT_EQ(get("MASZK.KDT"), records(c.rows));
        // Saving the list leaves the mask switched off and all 10 rows in the table.
        EXPECT_FALSE(FilteredView::mask_on);
        EXPECT_EQ(Database::row_count, 10);
    }
}

TEST_F(SaveCommands, TheFilteredListNeedsALoadedDatabase) {
    keys({dismiss()});
    run(save_filtered_list);
    EXPECT_EQ(messages, shown({st::none_loaded}));
}

TEST_F(SaveCommands, TheQuestionsAboutUnsavedChanges) {
    struct Case {
        const char* name;
        bool form_changed, data_changed, files_deleted;
        std::vector<uint8_t> answers;
        std::vector<std::string_view> questions;
        bool form_written, data_written;
    };
    const Case cases[] = {
        {"nothing changed", false, false, false, {}, {}, false, false},
        {"both changed, N N", true, true, false, {'N', 'N'}, {st::form_not_saved, st::data_not_saved}, false, false},
        {"both changed, I I", true, true, false, {'I', 'I'}, {st::form_not_saved, st::data_not_saved}, true, true},
        {"files deleted, four N", true, true, true, {'N', 'N', 'N', 'N'},
         {st::form_not_saved, st::form_deleted, st::data_not_saved, st::data_deleted}, false, false},
        // With the files gone the pair is incomplete: the first save writes
        // both files, so the data's question is not asked any more.
        {"files deleted, N then I writes them again", true, true, true, {'N', 'I'},
         {st::form_not_saved, st::form_deleted}, true, true},
        {"only the data, I: both files again", false, true, true, {'I'}, {st::data_not_saved}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_konyv({"egy"});
        known.clear();
        for (std::string_view q : {st::form_not_saved, st::form_deleted, st::data_not_saved, st::data_deleted})
            known.push_back(utf8(question("KONYV", q)));
        forget();
        if (c.files_deleted) {
            ASSERT_EQ(unlink(path("KONYV.KDT").c_str()), 0);
            ASSERT_EQ(unlink(path("KONYV.KFO").c_str()), 0);
        }
        // A new header and a changed first row make each write detectable by its content.
        Database::header = "Uj";
        Database::rows[1].at(1) = 'E';
        Database::form_changed = c.form_changed;
        Database::data_changed = c.data_changed;
        Database::files_deleted = c.files_deleted;
        for (uint8_t a : c.answers) keys({answer(a)});
        run(unsaved_change_questions);
        std::vector<std::string> want;
        for (std::string_view q : c.questions) want.push_back(utf8(question("KONYV", q)));
        EXPECT_EQ(messages, want);
        // A written form file differs from the one load_konyv put there, because of the header
        // "Uj".
        EXPECT_EQ(exists("KONYV.KFO") && get("KONYV.KFO") != konyv_form(), c.form_written);
        EXPECT_EQ(exists("KONYV.KDT") && get("KONYV.KDT") == records({"Egy"}), c.data_written);
        EXPECT_EQ(Database::form_changed, c.form_changed && !c.form_written);
        EXPECT_EQ(Database::data_changed, c.data_changed && !c.data_written);
        EXPECT_EQ(last_key.code, 0);
    }
}

// More rows in the file than the table holds: the first 5000 are loaded
// with a warning; the update will not cut the file short, a save under a
// new name still works.
TEST_F(SaveCommands, AFileLoadedCutShortIsNotOverwritten) {
    // Registers the warning with the file's row count, 5003, between its two fixed parts.
    watch({std::string(st::too_many_rows_before) + "5003" + std::string(st::too_many_rows_after)});
    put("KONYV.KFO", konyv_form());
    std::string data = records(numbered(5003));
    put("KONYV.KDT", data);
    Database::data_file_name = path("KONYV.KDT");
    Database::form_file_name = path("KONYV.KFO");
    keys({dismiss()});
    run([] { EXPECT_TRUE(DatabaseFiles::read_database()); });
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back(), known.back());
    // Only the first 5000 rows are held.
    EXPECT_EQ(Database::row_count, 5000);

    forget();
    Database::data_changed = true;
    keys({dismiss()});
    run(update_database);
    // The update refuses with cut_file_kept: the 5003-row file stays byte for byte and the change
    // stays marked.
    EXPECT_EQ(messages, shown({st::cut_file_kept}));
    EXPECT_EQ(get("KONYV.KDT"), data);
    EXPECT_TRUE(Database::data_changed);

    forget();
    // The copy is offered the file's own folder; Enter writes onto the files themselves, and both
    // stay as they were.
    keys({key(enter), dismiss()});  // the offered path: the file itself
    run(copy_database);
    EXPECT_EQ(get("KONYV.KDT"), data);
    EXPECT_EQ(get("KONYV.KFO"), konyv_form());

    forget();
    erase(5);
    type("elso");
    keys({key(enter), key(enter)});
    run(save_under_new_name);
    // The new file holds the 5000 loaded records of 81 bytes each, the start of the original data.
    EXPECT_EQ(get("ELSO.KDT"), data.substr(0, 5000 * 81));
}

}  // namespace
}  // namespace storage_test

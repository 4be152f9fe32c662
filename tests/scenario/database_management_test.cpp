// Creating a database, a new identifier and header, deleting a database's
// files: the taken identifier, the renames with their failure, the delete
// with "N" and "I", and the identifier field's rules.
#include "korvalis/database/database_management.h"

#include "korvalis/database/save_commands.h"
#include "korvalis/database/storage_texts.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;

// The watched texts are the messages the tests below compare, in the order they appear.
class DatabaseManagement : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        watch({std::string(st::identifier_taken), std::string(st::rename_failed),
               std::string(st::delete_question), std::string(st::delete_failed),
               std::string(st::not_loaded_yet), std::string(IoErrorMessages::retry_question)});
    }
};

TEST_F(DatabaseManagement, ANewDatabaseIsNamedInTheCurrentDirectoryAndWritesNothing) {
    type("lista");
    keys({key(enter)});
    type("Heti lista");
    keys({key(enter)});
    run(new_database);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Database::identifier, "lista");
    EXPECT_EQ(Database::header, "Heti lista");
    EXPECT_EQ(Database::data_file_name, dir + "/LISTA.KDT");
    EXPECT_EQ(Database::form_file_name, dir + "/LISTA.KFO");
    EXPECT_TRUE(Database::loaded);
    EXPECT_TRUE(Database::form_changed);
    EXPECT_FALSE(Database::data_changed);
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(Database::layout.lengths[1], 0) << "no fields until they are defined";
    EXPECT_TRUE(listing().empty());
}

// identifier_taken is true only when both files exist, and names match in any letter case, so
// konyv.kdt with Konyv.Kfo counts.
TEST_F(DatabaseManagement, AnIdentifierIsTakenOnlyByBothFiles) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool taken;
    };
    const Case cases[] = {
        {"both files", {"KONYV.KDT", "KONYV.KFO"}, true},
        {"both files, other case", {"konyv.kdt", "Konyv.Kfo"}, true},
        {"only the data file", {"KONYV.KDT"}, false},
        {"only the form file", {"KONYV.KFO"}, false},
        {"neither", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files put by one case would stay for the next, so the directory is emptied first.
        ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
        for (const std::string& f : c.files) put(f, "");
        EXPECT_EQ(identifier_taken(dir, "konyv"), c.taken);
    }
}

// A refused new database must leave the loaded one whole: the edit made before it is still saved
// into sajat/SAJAT.KDT, while KONYV.KDT keeps its own row.
TEST_F(DatabaseManagement, ATakenIdentifierLeavesTheLoadedDatabaseAsItWas) {
    ASSERT_EQ(mkdir(path("sajat").c_str(), 0777), 0);
    put("sajat/SAJAT.KFO", form_bytes("SAJAT", "", {10}));
    put("sajat/SAJAT.KDT", records({"egy", "ketto"}));
    put("KONYV.KFO", konyv_form());
    put("KONYV.KDT", records({"mas"}));
    Database::data_file_name = path("sajat/SAJAT.KDT");
    Database::form_file_name = path("sajat/SAJAT.KFO");
    ASSERT_TRUE(DatabaseFiles::read_database());
    Database::rows[1].at(1) = 'E';

    erase(5);
    type("konyv");
    keys({key(enter), dismiss()});
    run(new_database);
    // data_changed is set after the command so the update below has the edit to write.
    Database::data_changed = true;
    EXPECT_EQ(messages, std::vector<std::string>({utf8(st::identifier_taken)}));
    EXPECT_EQ(Database::identifier, "SAJAT");
    EXPECT_EQ(Database::data_file_name, path("sajat/SAJAT.KDT"));
    EXPECT_EQ(Database::row_count, 2);

    run(update_database);
    EXPECT_EQ(get("sajat/SAJAT.KDT"), records({"Egy", "ketto"}));
    EXPECT_EQ(get("KONYV.KDT"), records({"mas"}));
}

// Down on a taken identifier shows the message and, once it is dismissed, asks for the identifier
// again; the five letters of konyv are erased, uj is typed, and the second Enter confirms the
// header.
TEST_F(DatabaseManagement, DownAfterATakenIdentifierAsksForItAgain) {
    put("KONYV.KFO", konyv_form());
    put("KONYV.KDT", "");
    type("konyv");
    keys({ext(down), dismiss()});
    erase(5);
    type("uj");
    keys({key(enter), key(enter)});
    run(new_database);
    EXPECT_EQ(messages, std::vector<std::string>({utf8(st::identifier_taken)}));
    EXPECT_EQ(Database::identifier, "uj");
    EXPECT_EQ(Database::data_file_name, dir + "/UJ.KDT");
}

// A cancelled rename changes nothing: Esc is not accepted while the field is empty, and once it
// holds C, Esc ends the command.
TEST_F(DatabaseManagement, AnEmptiedIdentifierIsAskedAgainEvenAfterEsc) {
    Database::loaded = true;
    Database::identifier = "AB";
    Database::data_file_name = path("AB.KDT");
    Database::form_file_name = path("AB.KFO");
    erase(2);
    keys({key(esc), key(esc), key(esc)});  // refused while the field is empty
    type("C");
    keys({key(esc)});
    run(rename_database);
    EXPECT_EQ(Database::identifier, "AB") << "Esc keeps the identifier";
    EXPECT_FALSE(Database::form_changed);
}

// Both files are renamed with their bytes unchanged; form_changed stays set because the new
// identifier and header are still to be written into the form file.
TEST_F(DatabaseManagement, ANewIdentifierRenamesBothFiles) {
    load_konyv({"egy", "ketto"});
    const std::string form = get("KONYV.KFO");
    const std::string data = get("KONYV.KDT");
    erase(5);
    type("regi");
    keys({key(enter)});
    erase(7);
    type("Regi konyvek");
    keys({key(enter)});
    run(rename_database);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(listing(), std::vector<std::string>({"REGI.KDT", "REGI.KFO"}));
    EXPECT_EQ(get("REGI.KDT"), data);
    EXPECT_EQ(get("REGI.KFO"), form) << "the form file keeps the old identifier until saved";
    EXPECT_EQ(Database::data_file_name, dir + "/REGI.KDT");
    EXPECT_EQ(Database::form_file_name, dir + "/REGI.KFO");
    EXPECT_EQ(Database::identifier, "regi");
    EXPECT_EQ(Database::header, "Regi konyvek");
    EXPECT_TRUE(Database::form_changed);
}

// Enter keeps the identifier, so the files keep their names and only the new header marks the form
// as changed.
TEST_F(DatabaseManagement, TheSameIdentifierWithANewHeaderRenamesNothing) {
    load_konyv({"egy"});
    keys({key(enter)});
    erase(7);
    type("Uj fejlec");
    keys({key(enter)});
    run(rename_database);
    EXPECT_EQ(listing(), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO"}));
    EXPECT_EQ(Database::data_file_name, dir + "/KONYV.KDT");
    EXPECT_EQ(Database::header, "Uj fejlec");
    EXPECT_TRUE(Database::form_changed);
}

TEST_F(DatabaseManagement, ARenameOntoATakenIdentifierIsRefused) {
    load_konyv({"egy"});
    put("MAS.KDT", "");
    put("MAS.KFO", konyv_form());
    erase(5);
    type("mas");
    keys({key(enter), dismiss()});
    run(rename_database);
    EXPECT_EQ(messages, std::vector<std::string>({utf8(st::identifier_taken)}));
    EXPECT_EQ(Database::identifier, "KONYV");
    EXPECT_EQ(Database::data_file_name, dir + "/KONYV.KDT");
    EXPECT_TRUE(exists("KONYV.KDT"));
    EXPECT_TRUE(Database::form_changed) << "the attempt counts as a change";
}

// A lone MAS.KFO leaves the identifier free but stops the form file's rename
// (a rename never replaces a file): after "N" the data file gets its old name
// back; with "I", after the obstacle has gone, both are renamed.
TEST_F(DatabaseManagement, AFailedRenameIsRetriedOrUndone) {
    for (const char answer : {'N', 'I'}) {
        SCOPED_TRACE(answer);
        forget();
        load_konyv({"egy"});
        put("MAS.KFO", "obstacle");
        // With I, the obstacle goes when the retry question appears, before the answer is read, so
        // the retried rename of the form file succeeds.
        when_shown = [this, answer](size_t i) {
            if (known[i] == retry_shown() && answer == 'I') unlink(path("MAS.KFO").c_str());
        };
        erase(5);
        type("mas");
        // this->answer names the fixture's method, which the loop variable answer hides.
        keys({key(enter), this->answer(static_cast<uint8_t>(answer))});
        // After N the rename_failed message waits to be dismissed; after a successful retry the
        // command goes on to the header, which Enter keeps.
        if (answer == 'N') {
            keys({dismiss()});
        } else {
            keys({key(enter)});  // the header
        }
        run(rename_database);
        when_shown = nullptr;
        if (answer == 'N') {
            EXPECT_EQ(messages, std::vector<std::string>({retry_shown(), utf8(st::rename_failed)}));
            EXPECT_EQ(listing(), std::vector<std::string>({"KONYV.KDT", "KONYV.KFO", "MAS.KFO"}));
            EXPECT_EQ(Database::identifier, "KONYV");
            EXPECT_EQ(Database::data_file_name, dir + "/KONYV.KDT");
            EXPECT_EQ(get("MAS.KFO"), "obstacle");
        } else {
            EXPECT_EQ(messages, std::vector<std::string>({retry_shown()}));
            EXPECT_EQ(listing(), std::vector<std::string>({"MAS.KDT", "MAS.KFO"}));
            // MAS.KFO now holds the renamed form file, not the obstacle.
            EXPECT_EQ(get("MAS.KFO"), konyv_form());
            EXPECT_EQ(Database::identifier, "mas");
            EXPECT_EQ(Database::form_file_name, dir + "/MAS.KFO");
        }
        ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
    }
}

// Without a loaded database, rename_database only shows not_loaded_yet.
TEST_F(DatabaseManagement, ANewIdentifierNeedsALoadedDatabase) {
    keys({dismiss()});
    run(rename_database);
    EXPECT_EQ(messages, std::vector<std::string>({utf8(st::not_loaded_yet)}));
}

TEST_F(DatabaseManagement, DeletingAsksAndMarksTheLoadedDatabasesFiles) {
    struct Case {
        const char* name;
        uint8_t answer;
        const char* chosen;
        std::vector<std::string> left;
        bool files_deleted;
    };
    const Case cases[] = {
        {"N keeps both files", 'N', "KONYV.KDT", {"KONYV.KDT", "KONYV.KFO", "MAS.KDT", "MAS.KFO"}, false},
        {"Esc counts as N", esc, "KONYV.KDT", {"KONYV.KDT", "KONYV.KFO", "MAS.KDT", "MAS.KFO"}, false},
        {"I deletes the loaded database's files", 'I', "KONYV.KDT", {"MAS.KDT", "MAS.KFO"}, true},
        {"I deletes another database's files", 'i', "MAS.KDT", {"KONYV.KDT", "KONYV.KFO"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        load_konyv({"egy"});
        put("MAS.KDT", "");
        put("MAS.KFO", konyv_form());
        Database::files_deleted = !c.files_deleted;
        keys({answer(c.answer)});
        run([&c, this] { delete_chosen(path(c.chosen)); });
        EXPECT_EQ(messages, std::vector<std::string>({utf8(st::delete_question)}));
        EXPECT_EQ(listing(), c.left);
        if (c.answer == 'I' || c.answer == 'i') {
            EXPECT_EQ(Database::files_deleted, c.files_deleted);
        }
        EXPECT_EQ(Database::row_count, 1) << "the database in memory stays";
        ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
    }
}

// A directory named KONYV.KFO cannot be removed as a file: the retry question is answered N and
// delete_failed is dismissed, and files_deleted stays false although the data file is gone.
TEST_F(DatabaseManagement, ADeletionThatFailsIsReported) {
    load_konyv({"egy"});
    ASSERT_EQ(unlink(path("KONYV.KFO").c_str()), 0);
    ASSERT_EQ(mkdir(path("KONYV.KFO").c_str(), 0777), 0);  // cannot be deleted as a file
    keys({answer('I'), answer('N'), dismiss()});
    run([this] { delete_chosen(path("KONYV.KDT")); });
    EXPECT_EQ(messages, std::vector<std::string>(
                            {utf8(st::delete_question), retry_shown(), utf8(st::delete_failed)}));
    EXPECT_FALSE(Database::files_deleted);
    EXPECT_FALSE(exists("KONYV.KDT")) << "the data file went first";
}

}  // namespace
}  // namespace storage_test

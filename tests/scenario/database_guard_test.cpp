// One korvalis per database, and no save over a file changed on disk: a
// database another process holds is not loaded, written over or deleted;
// the lock follows the data file through its saves and goes with the
// database; a save of a file changed behind the program's back asks first;
// without locks on the file system everything still works.
//
// "Another process" is a lock taken through a descriptor of the test's own:
// flock locks belong to an open file, so this one conflicts with korvalis's
// exactly as a second korvalis's would (the end-to-end test runs two).
#include "console/files/file_locks.h"
#include "korvalis/database/database_management.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/database/storage_texts.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;
using console::FileLock;
using console::LockOutcome;

class DatabaseGuardTest : public StorageTest {
protected:
    FileLock other;  // the other korvalis
    void SetUp() override {
        StorageTest::SetUp();
        watch({std::string(st::in_use_not_loaded), std::string(st::in_use_not_written),
               std::string(st::in_use_not_deleted), std::string(st::changed_on_disk)});
    }
    void TearDown() override {
        console::release_lock(other);
        StorageTest::TearDown();
    }
    std::vector<std::string> shown(std::initializer_list<std::string_view> cp437) {
        std::vector<std::string> out;
        for (std::string_view t : cp437) out.push_back(utf8(t));
        return out;
    }
    bool other_can_take(const std::string& name) {
        const bool taken = console::take_lock(other, path(name)) == LockOutcome::held;
        console::release_lock(other);
        return taken;
    }
};

TEST_F(DatabaseGuardTest, ADatabaseHeldByAnotherKorvalisIsNotLoaded) {
    put("KONYV.KFO", konyv_form());
    put("KONYV.KDT", records({"egy"}));
    ASSERT_EQ(console::take_lock(other, path("KONYV.KDT")), LockOutcome::held);
    std::string name_row;
    when_shown = [this, &name_row](size_t i) {
        if (known[i] == utf8(st::in_use_not_loaded)) name_row = headless::row_utf8(15);
    };
    keys({dismiss()});
    run([this] { DatabaseFiles::load_chosen(path("KONYV.KDT")); });
    when_shown = nullptr;
    EXPECT_EQ(messages, shown({st::in_use_not_loaded}));
    EXPECT_NE(name_row.find(path("KONYV.KDT")), std::string::npos) << name_row;
    EXPECT_FALSE(Database::loaded);
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(Database::data_file_name, "") << "nothing of it can be saved";

    // Once the other lets go, it loads, and the other cannot have it back.
    console::release_lock(other);
    forget();
    run([this] { DatabaseFiles::load_chosen(path("KONYV.KDT")); });
    EXPECT_TRUE(Database::loaded);
    EXPECT_EQ(Database::row_count, 1);
    EXPECT_FALSE(other_can_take("KONYV.KDT"));

    // An update makes a new data file: still held.
    Database::rows[1].at(1) = 'E';
    Database::data_changed = true;
    run(update_database);
    EXPECT_EQ(get("KONYV.KDT"), records({"Egy"}));
    EXPECT_FALSE(other_can_take("KONYV.KDT"));

    // Loading another database lets the first go.
    put("MAS.KFO", form_bytes("MAS", "", {10}));
    put("MAS.KDT", "");
    run([this] { DatabaseFiles::load_chosen(path("MAS.KDT")); });
    EXPECT_TRUE(other_can_take("KONYV.KDT"));
    EXPECT_FALSE(other_can_take("MAS.KDT"));
}

// Files another korvalis holds are neither deleted nor written over by a
// copy or a save under a new name.
TEST_F(DatabaseGuardTest, AnotherKorvalissFilesAreNotDeletedOrWrittenOver) {
    load_konyv({"egy"});
    put("MAS.KFO", form_bytes("MAS", "", {10}));
    put("MAS.KDT", records({"mas"}));
    ASSERT_EQ(console::take_lock(other, path("MAS.KDT")), LockOutcome::held);

    keys({answer('I'), dismiss()});
    run([this] { delete_chosen(path("MAS.KDT")); });
    EXPECT_EQ(messages, shown({st::in_use_not_deleted}));
    EXPECT_TRUE(exists("MAS.KDT") && exists("MAS.KFO"));

    forget();
    erase(5);
    type("mas");
    keys({key(enter), answer('I'), key(enter), dismiss()});
    run(save_under_new_name);
    EXPECT_EQ(messages, shown({st::in_use_not_written}));
    EXPECT_EQ(get("MAS.KDT"), records({"mas"}));
    EXPECT_EQ(get("MAS.KFO"), form_bytes("MAS", "", {10}));

    // Its own files are the database's to delete.
    forget();
    keys({answer('I')});
    run([this] { delete_chosen(path("KONYV.KDT")); });
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(exists("KONYV.KDT"));
}

// A file changed on disk since the load (or the last save) is not
// overwritten without a question; "N" keeps it and the change unsaved.
TEST_F(DatabaseGuardTest, ASaveOverAFileChangedOnDiskAsksFirst) {
    struct Case {
        const char* name;
        void (*command)();
        const char* file;
        uint8_t reply;
    };
    const Case cases[] = {
        {"update, N", update_database, "KONYV.KDT", 'N'},
        {"update, I", update_database, "KONYV.KDT", 'I'},
        {"form data, N", save_form_data, "KONYV.KFO", 'N'},
        {"form data, I", save_form_data, "KONYV.KFO", 'I'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_konyv({"egy"});
        forget();
        const bool data = std::string(c.file) == "KONYV.KDT";
        const std::string theirs = data ? records({"mas", "valaki"}) : form_bytes("KONYV", "Masok", {12});
        put(c.file, theirs);
        Database::rows[1].at(1) = 'E';
        Database::header = "Uj";
        (data ? Database::data_changed : Database::form_changed) = true;
        std::string name_row;
        when_shown = [this, &name_row](size_t i) {
            if (known[i] == utf8(st::changed_on_disk)) name_row = headless::row_utf8(9);
        };
        keys({answer(c.reply)});
        run(c.command);
        when_shown = nullptr;
        EXPECT_NE(name_row.find(path(c.file)), std::string::npos) << name_row;
        const std::string ours = data ? records({"Egy"}) : form_bytes("KONYV", "Uj", {10, 20}, {"Szerzo", "Cim"});
        if (c.reply == 'N') {
            EXPECT_EQ(messages, shown({st::changed_on_disk}));
            EXPECT_EQ(get(c.file), theirs);
            EXPECT_TRUE(data ? Database::data_changed : Database::form_changed);
        } else {
            EXPECT_EQ(messages, shown({st::changed_on_disk}));
            EXPECT_EQ(get(c.file), ours);
            EXPECT_FALSE(data ? Database::data_changed : Database::form_changed);
            // The file as saved is the database's own now: no question.
            forget();
            (data ? Database::data_changed : Database::form_changed) = true;
            run(c.command);
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(data ? Database::data_changed : Database::form_changed);
        }
    }
}

// A file system without flock: no lock and no refusal, the load and the
// saves work, and a change on disk is still asked about.
TEST_F(DatabaseGuardTest, WithoutLocksTheDatabaseStillLoadsAndSaves) {
    console::files_testing::refuse_locks(true);
    load_konyv({"egy"});
    EXPECT_TRUE(Database::loaded);
    Database::rows[1].at(1) = 'E';
    Database::data_changed = true;
    run(update_database);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(get("KONYV.KDT"), records({"Egy"}));

    forget();
    put("KONYV.KDT", records({"mas", "valaki"}));
    Database::data_changed = true;
    keys({answer('N')});
    run(update_database);
    EXPECT_EQ(messages, shown({st::changed_on_disk}));
}

}  // namespace
}  // namespace storage_test

// Loading a chosen data file with its form file: the "Töltök!" window, a
// load that succeeds, files refused for breaking their format (named in the
// message, leaving an empty, unloaded database), a missing data file with
// "N" and "I", and storage running out.
#include "korvalis/database/database_load.h"

#include "korvalis/database/database_management.h"
#include "korvalis/database/storage_texts.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;

class DatabaseLoad : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        watch({std::string(st::loading), std::string(st::memory_full),
               std::string(st::broken_form_file), std::string(st::broken_data_file),
               std::string(IoErrorMessages::retry_question)});
    }
    // An earlier database in memory, changed, so that a failed load shows
    // it is gone and cannot be written over the file that failed.
    void earlier_database() {
        load_konyv({"regi"});
        Database::data_changed = Database::form_changed = true;
    }
};

TEST_F(DatabaseLoad, AChosenDatabaseIsLoadedWithItsFormFile) {
    put("LISTA.KFO", form_bytes("NEVSOR", "Nevek", {10, 5, 20}));
    put("lista.kdt", records({"egy", "ketto", "harom"}));
    earlier_database();
    // A pause keeps the loading window on the screen: storage runs out
    // after two rows and the warning waits.
    Database::block_limit = 2;
    std::string name_row;
    when_shown = [this, &name_row](size_t i) {
        if (known[i] == utf8(st::memory_full)) name_row = headless::row_utf8(15);
    };
    keys({dismiss()});
    run([this] { DatabaseFiles::load_chosen(path("lista.kdt")); });
    when_shown = nullptr;
    EXPECT_EQ(messages, std::vector<std::string>({utf8(st::loading), utf8(st::memory_full)}));
    EXPECT_NE(name_row.find(path("lista.kdt")), std::string::npos) << "the name under it";
    EXPECT_TRUE(Database::loaded);
    EXPECT_EQ(Database::identifier, "NEVSOR");
    EXPECT_EQ(Database::data_file_name, path("lista.kdt"));
    EXPECT_EQ(Database::form_file_name, path("lista.KFO"));
    EXPECT_EQ(Database::row_count, 2) << "the rows that fitted stay";
    EXPECT_EQ(Database::current_row, 1);
    EXPECT_EQ(Database::layout.line_width, 38);
    EXPECT_FALSE(Database::data_changed);
    EXPECT_FALSE(Database::form_changed);
}

TEST_F(DatabaseLoad, AnEmptyDataFileGivesNoRowsAndCurrentRowOne) {
    put("URES.KFO", form_bytes("URES", "", {10}));
    put("URES.KDT", "");
    run([this] { DatabaseFiles::load_chosen(path("URES.KDT")); });
    EXPECT_TRUE(Database::loaded);
    EXPECT_EQ(Database::row_count, 0);
    EXPECT_EQ(Database::current_row, 1);
}

TEST_F(DatabaseLoad, ABrokenFileIsRefusedByName) {
    std::string bad_form = form_bytes("ROSSZ", "", {10});
    bad_form[90] = 10;  // ten fields
    struct Case {
        const char* name;
        std::string form, data;
        std::string_view message;
        const char* named;
    };
    const Case cases[] = {
        {"a form of ten fields", bad_form, records({"a"}), st::broken_form_file, "ROSSZ.KFO"},
        {"a short form file", form_bytes("ROSSZ", "", {10}).substr(0, 500), records({"a"}),
         st::broken_form_file, "ROSSZ.KFO"},
        {"a length byte of 79", form_bytes("ROSSZ", "", {10}), std::string(1, '\x4f') + records({"a"}).substr(1),
         st::broken_data_file, "ROSSZ.KDT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        earlier_database();
        forget();
        put("ROSSZ.KFO", c.form);
        put("ROSSZ.KDT", c.data);
        std::string seen_name;
        when_shown = [this, &seen_name, &c](size_t i) {
            if (known[i] == utf8(c.message)) seen_name = headless::row_utf8(15);
        };
        keys({dismiss()});
        run([this] { DatabaseFiles::load_chosen(path("ROSSZ.KDT")); });
        when_shown = nullptr;
        EXPECT_EQ(messages, std::vector<std::string>({utf8(st::loading), utf8(c.message)}));
        EXPECT_NE(seen_name.find(path(c.named)), std::string::npos) << seen_name;
        EXPECT_FALSE(Database::loaded);
        EXPECT_EQ(Database::row_count, 0);
        EXPECT_EQ(Database::data_file_name, "");
        EXPECT_FALSE(Database::data_changed || Database::form_changed);
        EXPECT_EQ(get("ROSSZ.KFO"), c.form);
        EXPECT_EQ(get("ROSSZ.KDT"), c.data);
    }
}

TEST_F(DatabaseLoad, AMissingDataFileAsksToRetry) {
    for (const uint8_t reply : {'N', 'I'}) {
        SCOPED_TRACE(reply);
        earlier_database();
        forget();
        put("HIANY.KFO", form_bytes("HIANY", "", {10}));
        when_shown = [this, reply](size_t i) {
            if (known[i] == retry_shown() && reply == 'I') put("HIANY.KDT", records({"meglett"}));
        };
        keys({answer(reply)});
        run([this] { DatabaseFiles::load_chosen(path("HIANY.KDT")); });
        when_shown = nullptr;
        EXPECT_EQ(messages, std::vector<std::string>({utf8(st::loading), retry_shown()}));
        if (reply == 'N') {
            EXPECT_FALSE(Database::loaded);
            EXPECT_EQ(Database::identifier, "");
            EXPECT_EQ(Database::data_file_name, "");
        } else {
            EXPECT_TRUE(Database::loaded);
            EXPECT_EQ(Database::identifier, "HIANY");
            EXPECT_EQ(Database::row_count, 1);
        }
        ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
    }
}


// Through the picker: its window lists the *.KDT files of the current
// directory; Enter on the first loads it; Esc leaves the database as it was.
TEST_F(DatabaseLoad, TheStartMenuLoadsThroughThePicker) {
    put("KONYV.KFO", konyv_form());
    put("KONYV.KDT", records({"egy", "ketto"}));
    put("jegyzet.txt", "not listed");
    keys({key(esc)});
    run(DatabaseFiles::load_database);
    EXPECT_FALSE(Database::loaded);
    EXPECT_EQ(MenuState::item, 1);

    keys({key(enter)});
    run(DatabaseFiles::load_database);
    EXPECT_TRUE(Database::loaded);
    EXPECT_EQ(Database::data_file_name, dir + "/KONYV.KDT");
    EXPECT_EQ(Database::form_file_name, dir + "/KONYV.KFO");
    EXPECT_EQ(Database::row_count, 2);
}

TEST_F(DatabaseLoad, TheStartMenuDeletesThroughThePicker) {
    load_konyv({"egy"});
    keys({key(enter), answer('I')});
    run(delete_database);
    EXPECT_TRUE(listing().empty());
    EXPECT_TRUE(Database::files_deleted);
}

}  // namespace
}  // namespace storage_test

// A database's two files as a pair: a save given up leaves the whole old
// pair or nothing new; a database whose pair is not complete on disk is
// saved as both files by every save; a load names the file that is
// missing; a data file with a stray partial record at its end is loaded
// without it, with a warning, and never written back over.
#include "korvalis/database/database_management.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/database/storage_texts.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

namespace st = StorageTexts;
namespace ft = console::files_testing;

class SavePairs : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        watch({std::string(IoErrorMessages::retry_question), std::string(st::stray_file_kept),
               std::string(st::no_data_change), std::string(st::no_form_change)});
    }
    // The folder's names, hidden ones included, without the sub-folder.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const std::string& n : listing())
            if (n != "masolat") out.push_back(n);
        return out;
    }
};

// The data file is written first, the form file last, and neither is put
// in place before both are whole; a failure given up with "N" at any step
// leaves the folder as it was.
TEST_F(SavePairs, AGivenUpSaveLeavesTheOldPairOrNothingNew) {
    struct Failure {
        const char* what;
        ft::Step step;
        int after;
    };
    const Failure failures[] = {
        {"the data file's write", ft::Step::write, 0},
        {"the form file's write", ft::Step::write, 1},
        {"the form file's rename", ft::Step::rename, 2},
    };
    for (const bool over_old_pair : {false, true}) {
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(f.what) + (over_old_pair ? ", over MAS" : ", as UJ"));
            load_konyv({"egy", "ketto"});
            const std::string old_form = form_bytes("MAS", "Regi", {5});
            const std::string old_data = records({"regi"});
            if (over_old_pair) {
                put("MAS.KFO", old_form);
                put("MAS.KDT", old_data);
            }
            const std::vector<std::string> before = listing();
            forget();
            ft::fail_next(f.step, ENOSPC, f.after);
            erase(5);
            type(over_old_pair ? "mas" : "uj");
            keys({key(enter)});
            if (over_old_pair) keys({answer('I')});
            keys({key(enter), answer('N')});
            run(save_under_new_name);
            EXPECT_EQ(messages, std::vector<std::string>{retry_shown()});
            EXPECT_EQ(listing(), before) << "no half pair, no temporary file";
            if (over_old_pair) {
                EXPECT_EQ(get("MAS.KFO"), old_form);
                EXPECT_EQ(get("MAS.KDT"), old_data);
            }
            ft::reset();
            ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
        }
    }
}

// A database whose files are not both on disk (new, or deleted): the
// update and the form-data command each write both files, and clear both
// change flags; the pair then loads.
TEST_F(SavePairs, EverySaveOfAnIncompletePairWritesBothFiles) {
    struct Case {
        const char* name;
        void (*command)();
        bool with_row;
    };
    const Case cases[] = {
        {"form data of a new database without rows", save_form_data, false},
        {"update of a new database with a row", update_database, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type("lista");
        keys({key(enter)});
        type("Heti lista");
        keys({key(enter)});
        run(new_database);
        Database::layout.field_count = 1;
        Database::layout.lengths[1] = 10;
        Database::layout.headings[1] = "Nev";
        Database::layout.compute_starts();
        if (c.with_row) {
            Database::row_count = Database::current_row = 1;
            ASSERT_TRUE(Database::can_add_row());
            Database::add_blank_row();
            Database::rows[1].set_text("Anna");
            Database::data_changed = true;
        }
        forget();
        run(c.command);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(listing(), (std::vector<std::string>{"LISTA.KDT", "LISTA.KFO"}));
        EXPECT_EQ(get("LISTA.KDT"), c.with_row ? records({"Anna"}) : "");
        EXPECT_EQ(get("LISTA.KFO"), form_bytes("lista", "Heti lista", {10}, {"Nev"}));
        EXPECT_FALSE(Database::data_changed || Database::form_changed);

        // Both files there: the next save is the command's own again.
        keys({dismiss()});
        run(c.command);
        EXPECT_EQ(messages, std::vector<std::string>{utf8(c.command == update_database ? st::no_data_change
                                                                                      : st::no_form_change)});
        run([this] { DatabaseFiles::load_chosen(path("LISTA.KDT")); });
        EXPECT_TRUE(Database::loaded);
        EXPECT_EQ(Database::row_count, c.with_row ? 1 : 0);
        ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
        Database::clear_rows();
        Database::reset();
        Database::loaded = false;
    }
}

// The half that an incomplete pair gets is as private as the half that is
// there; a new pair gets the usual mode.
TEST_F(SavePairs, TheNewHalfOfAPairHasTheAccessOfTheOther) {
    const mode_t old_mask = umask(022);
    load_konyv({"egy"});
    ASSERT_EQ(chmod(path("KONYV.KDT").c_str(), 0600), 0);
    ASSERT_EQ(unlink(path("KONYV.KFO").c_str()), 0);
    EXPECT_EQ(DatabaseFiles::write_pair_attempt(path("KONYV.KDT"), path("KONYV.KFO")), 0);
    EXPECT_EQ(DatabaseFiles::write_pair_attempt(path("UJ.KDT"), path("UJ.KFO")), 0);
    umask(old_mask);
    const std::pair<const char*, mode_t> modes[] = {
        {"KONYV.KDT", 0600}, {"KONYV.KFO", 0600}, {"UJ.KDT", 0644}, {"UJ.KFO", 0644}};
    for (const auto& [name, mode] : modes) {
        struct stat st {};
        ASSERT_EQ(stat(path(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 07777, mode) << name;
    }
}

// The retry dialog of a load stands under the name of the file that is
// actually missing, not always the data file's.
TEST_F(SavePairs, ALoadNamesTheFileThatIsMissing) {
    for (const char* missing : {"KONYV.KFO", "KONYV.KDT"}) {
        SCOPED_TRACE(missing);
        put("KONYV.KFO", konyv_form());
        put("KONYV.KDT", records({"egy"}));
        ASSERT_EQ(unlink(path(missing).c_str()), 0);
        forget();
        std::string name_row;
        when_shown = [this, &name_row](size_t i) {
            if (known[i] == retry_shown()) name_row = headless::row_utf8(15);
        };
        keys({answer('N')});
        run([this] { DatabaseFiles::load_chosen(path("KONYV.KDT")); });
        when_shown = nullptr;
        EXPECT_EQ(messages, std::vector<std::string>{retry_shown()});
        EXPECT_NE(name_row.find(path(missing)), std::string::npos) << name_row;
        EXPECT_FALSE(Database::loaded);
        ASSERT_EQ(system(("rm -f '" + dir + "'/*").c_str()), 0);
    }
}

// A partial record after the whole ones: the whole ones are loaded, the
// warning names the file and the stray bytes; the update would cut them
// off and is refused; a save under a new name writes the whole rows.
TEST_F(SavePairs, AStrayPartialRecordIsLoadedAroundAndNotWrittenOver) {
    const std::string warning =
        std::string(st::stray_bytes_before) + "40" + std::string(st::stray_bytes_after);
    watch({warning});
    const std::string damaged = records({"egy", "ketto"}) + records({"harom"}).substr(0, 40);
    put("KONYV.KFO", konyv_form());
    put("KONYV.KDT", damaged);
    std::string name_row;
    when_shown = [this, &name_row, &warning](size_t i) {
        if (known[i] == utf8(warning)) name_row = headless::row_utf8(9);
    };
    keys({dismiss()});
    run([this] { DatabaseFiles::load_chosen(path("KONYV.KDT")); });
    when_shown = nullptr;
    EXPECT_EQ(messages, std::vector<std::string>{utf8(warning)});
    EXPECT_NE(name_row.find(path("KONYV.KDT")), std::string::npos) << name_row;
    EXPECT_TRUE(Database::loaded);
    EXPECT_EQ(Database::row_count, 2);

    forget();
    Database::rows[1].at(1) = 'E';
    Database::data_changed = true;
    keys({dismiss()});
    run(update_database);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(st::stray_file_kept)});
    EXPECT_EQ(get("KONYV.KDT"), damaged);
    EXPECT_TRUE(Database::data_changed);

    forget();
    erase(5);
    type("jo");
    keys({key(enter), key(enter)});
    run(save_under_new_name);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(get("JO.KDT"), records({"Egy", "ketto"}));
    EXPECT_EQ(get("KONYV.KDT"), damaged);
}


// A save of the pair cut off between its two renames (the program killed,
// the power lost), laid out with the file layer's seam: the new data file
// in place beside the old form file, and the journal that names both.
// The next load finishes the save where both new files are whole, else
// puts the old pair back, and says which; it never reads one file of each
// save. A journal that cannot be followed refuses the load, and the save
// over the pair, and leaves the files alone.
TEST_F(SavePairs, ASaveCutOffBetweenItsRenamesIsSettledAtTheNextLoad) {
    watch({std::string(st::cut_save_finished), std::string(st::cut_save_undone),
           std::string(st::cut_save_not_loaded), std::string(st::cut_save_not_written)});
    const std::string new_form = form_bytes("KONYV", "Uj", {5, 5, 5}, {"A", "B", "C"});
    const std::string new_data = records({"alma |korte|szilv"});
    // The new pair saved as korvalis saves it (data file, then form file),
    // stopped after the data file's rename.
    auto cut_save = [&] {
        console::RecordFile d, f;
        ASSERT_EQ(console::begin_replace(d, path("KONYV.KDT"), 81), 0);
        ASSERT_EQ(console::write_records(d, reinterpret_cast<const uint8_t*>(new_data.data()), 1), 0);
        ASSERT_EQ(console::prepare_replace(d), 0);
        ASSERT_EQ(console::begin_replace(f, path("KONYV.KFO"), 829), 0);
        ASSERT_EQ(console::write_record(f, reinterpret_cast<const uint8_t*>(new_form.data())), 0);
        ASSERT_EQ(console::prepare_replace(f), 0);
        ft::cut_pair_save_at(ft::PairCut::first_renamed);
        ASSERT_NE(console::install_pair(d, f), 0);
        ASSERT_EQ(get("KONYV.KDT"), new_data) << "one file of each save on disk";
        ASSERT_EQ(get("KONYV.KFO"), konyv_form());
    };
    enum class Harm { none, new_form_cut_short, journal_damaged };
    struct Case {
        const char* what;
        Harm harm;
        std::string_view message;
        int rows;  // -1: not loaded
    };
    const Case cases[] = {
        {"both new files whole", Harm::none, st::cut_save_finished, 1},
        {"the new form file cut short", Harm::new_form_cut_short, st::cut_save_undone, 2},
        {"the journal damaged", Harm::journal_damaged, st::cut_save_not_loaded, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("rm -rf '" + dir + "'/* '" + dir + "'/.[!.]*").c_str()), 0);
        put("KONYV.KFO", konyv_form());
        put("KONYV.KDT", records({"egy", "ketto"}));
        cut_save();
        for (const std::string& n : listing()) {
            if (c.harm == Harm::new_form_cut_short && n.rfind(".KONYV.KFO.tmp", 0) == 0 && get(n) == new_form) {
                ASSERT_EQ(truncate(path(n).c_str(), 100), 0);
            }
            if (c.harm == Harm::journal_damaged && n == ".KONYV.KDT.journal") {
                std::string j = get(n);
                j[12] = static_cast<char>(j[12] ^ 1);
                put(n, j);
            }
        }
        const std::vector<std::string> before = listing();
        forget();
        std::string name_row;
        when_shown = [&name_row](size_t) { name_row = headless::row_utf8(15); };
        keys({dismiss()});
        run([this] { DatabaseFiles::load_chosen(path("KONYV.KDT")); });
        when_shown = nullptr;
        EXPECT_EQ(messages, std::vector<std::string>{utf8(c.message)});
        EXPECT_NE(name_row.find(path("KONYV.KDT")), std::string::npos) << name_row;
        EXPECT_EQ(Database::loaded, c.rows >= 0);
        if (c.rows < 0) {
            EXPECT_EQ(listing(), before) << "nothing touched";
            EXPECT_TRUE(Database::data_file_name.empty());
            continue;
        }
        EXPECT_EQ(Database::row_count, c.rows);
        EXPECT_EQ(Database::layout.field_count, c.harm == Harm::none ? 3 : 2);
        EXPECT_EQ(listing(), (std::vector<std::string>{"KONYV.KDT", "KONYV.KFO"}));
    }

    // The same refusal before a save under a new name over that pair.
    put("MAS.KFO", konyv_form());
    put("MAS.KDT", records({"masik"}));
    forget();
    run([this] { DatabaseFiles::load_chosen(path("MAS.KDT")); });
    ASSERT_TRUE(Database::loaded);
    const std::vector<std::string> before = listing();
    erase(5);
    type("konyv");
    keys({key(enter), answer('I'), key(enter), dismiss()});
    run(save_under_new_name);
    EXPECT_EQ(messages, std::vector<std::string>{utf8(st::cut_save_not_written)});
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(get("KONYV.KDT"), new_data);
}

}  // namespace
}  // namespace storage_test

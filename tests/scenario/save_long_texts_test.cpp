// Texts longer than the field they pass through: a folder path longer than
// the copy dialog's 78 columns, and an 80-character header in the 78-column
// header field. Passed through with Enter, each comes back byte for byte.
#include <filesystem>

#include "korvalis/database/database_management.h"
#include "korvalis/database/save_commands.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

using SaveLongTexts = StorageTest;

TEST_F(SaveLongTexts, ACopyIntoTheOfferedLongFolderLandsThere) {
    for (const size_t length : {size_t{90}, size_t{400}}) {
        SCOPED_TRACE(length);
        // dir/fN/bbb.../ccc... of exactly `length` characters.
        std::string folder = path("f" + std::to_string(length));
        while (folder.size() < length) {
            const size_t room = length - folder.size() - 1;
            folder += "/" + std::string(std::min<size_t>(room, 40), 'a' + folder.size() % 26);
        }
        ASSERT_EQ(folder.size(), length);
        // The folder a path cut to the field would name instead.
        const std::string cut = folder.substr(0, 78);
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(cut);

        std::ofstream(folder + "/KONYV.KFO", std::ios::binary) << konyv_form();
        std::ofstream(folder + "/KONYV.KDT", std::ios::binary) << records({"egy", "ketto"});
        Database::data_file_name = folder + "/KONYV.KDT";
        Database::form_file_name = folder + "/KONYV.KFO";
        ASSERT_TRUE(DatabaseFiles::read_database());
        Database::rows[1].at(1) = 'E';
        Database::data_changed = true;

        keys({key(enter)});
        run(copy_database);
        std::ifstream in(folder + "/KONYV.KDT", std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        EXPECT_EQ(written.str(), records({"Egy", "ketto"}));
        EXPECT_FALSE(std::filesystem::exists(cut + "/KONYV.KDT"));
        EXPECT_FALSE(std::filesystem::exists(cut + "/KONYV.KFO"));
    }
}

TEST_F(SaveLongTexts, AnEightyCharacterHeaderIsKeptThroughRenameAndEverySave) {
    std::string header = "Konyvtar fejlec, pontosan nyolcvan karakter hosszu, a vegen ket jel:";
    header += std::string(80 - 2 - header.size(), '.') + "XY";
    ASSERT_EQ(header.size(), 80u);
    const std::vector<int> lengths = {10, 20};
    const std::vector<std::string> headings = {"Szerzo", "Cim"};
    put("KONYV.KFO", form_bytes("KONYV", header, lengths, headings));
    put("KONYV.KDT", records({"egy", "ketto"}));
    Database::data_file_name = path("KONYV.KDT");
    Database::form_file_name = path("KONYV.KFO");
    ASSERT_TRUE(DatabaseFiles::read_database());
    ASSERT_EQ(Database::header, header);

    // Rename: the identifier and the header passed with Enter.
    keys({key(enter), key(enter)});
    run(rename_database);
    EXPECT_EQ(Database::header, header);

    // The form data.
    Database::form_changed = true;
    run(save_form_data);
    EXPECT_EQ(get("KONYV.KFO"), form_bytes("KONYV", header, lengths, headings));

    // A new name: the header passed with Enter.
    erase(5);
    type("uj");
    keys({key(enter), key(enter)});
    run(save_under_new_name);
    EXPECT_EQ(get("UJ.KFO"), form_bytes("uj", header, lengths, headings));

    // The filtered list.
    FilteredView::by_range = true;
    FilteredView::range_first = 1;
    FilteredView::range_last = 1;
    erase(5);
    type("resz");
    keys({key(enter), key(enter)});
    run(save_filtered_list);
    EXPECT_EQ(get("RESZ.KFO"), form_bytes("resz", header, lengths, headings));

    // A copy into another folder.
    ASSERT_EQ(mkdir(path("masolat").c_str(), 0777), 0);
    erase(static_cast<int>(dir.size()));
    type(path("masolat"));
    keys({key(enter)});
    run(copy_database);
    EXPECT_EQ(get("masolat/KONYV.KFO"), form_bytes("KONYV", header, lengths, headings));
    EXPECT_EQ(Database::header, header);
}

}  // namespace
}  // namespace storage_test

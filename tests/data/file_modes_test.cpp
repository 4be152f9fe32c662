// An import that replaces a database leaves it, and every file written on
// the way (temporaries, second names, the journal), no easier to read than
// the database was; a new database gets the umask's mode.
#include "console/files/files_testing.h"
#include "data_fixture.h"

namespace {

namespace ft = console::files_testing;
using FileModes = DataTest;

mode_t mode_of(const std::string& name) {
    struct stat st {};
    return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(FileModes, AReplacedDatabaseKeepsItsModesAndANewOneGetsTheUmasks) {
    struct Case {
        mode_t data, form;  // the pair before the import (0: none)
    };
    const Case cases[] = {{0600, 0600}, {0640, 0600}, {0, 0}};
    write("in.csv", "Nev\nAnna\n");
    const mode_t old_mask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.data) + " " + std::to_string(c.form));
        std::filesystem::remove("DB.KDT");
        std::filesystem::remove("DB.KFO");
        if (c.data != 0) {
            ASSERT_EQ(run({"import", "in.csv", "-o", "DB"}), 0) << err;
            ASSERT_EQ(chmod("DB.KDT", c.data), 0);
            ASSERT_EQ(chmod("DB.KFO", c.form), 0);
        }
        // At every sync of the save, no file beside the pair is more open
        // than the pair's data file (or a new file's mode).
        const mode_t widest = c.data != 0 ? c.data : 0644;
        std::vector<std::string> too_open;
        ft::on_sync([&] {
            for (const std::string& name : entries())
                if (name[0] == '.' && (mode_of(name) & ~widest) != 0) too_open.push_back(name);
        });
        EXPECT_EQ(run({"import", "in.csv", "-o", "DB", "--force"}), 0) << err;
        ft::reset();
        EXPECT_TRUE(too_open.empty()) << too_open.front();
        EXPECT_EQ(mode_of("DB.KDT"), c.data != 0 ? c.data : 0644);
        EXPECT_EQ(mode_of("DB.KFO"), c.form != 0 ? c.form : 0644);
    }
    umask(old_mask);
}

}  // namespace

// Articles that cannot be shown: each ends the program with status 0 and
// leaves its message on the screen.
#include <sys/stat.h>

#include <functional>
#include <string>

#include "console/keys.h"
#include "tests/scenario/magreader_fixture.h"

namespace {

using headless::key;

using MagreaderLoading = MagreaderFixture;

TEST_F(MagreaderLoading, FailuresEndTheProgramWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool cleared;          // the screen is cleared to white on blue first
        int row;               // where the message stands
        std::string message;
    };
    const Case cases[] = {
        {"no such article", [] {}, true, 1, "A szoveg file nincs a k\x94nyvt\xA0rban !"},
        {"452 lines", [] { write_file("pc1", numbered_lines(452)); }, true, 1, "T\xA3l hossz\xA3 a sz\x94veg !"},
        {"452nd line also too wide", [] { write_file("pc1", numbered_lines(451) + std::string(90, 'y')); }, true,
         1, "T\xA3l hossz\xA3 a sz\x94veg !"},
        {"a line of 81 characters",
         [] { write_file("pc1", numbered_lines(5) + std::string(81, 'z') + "\n" + numbered_lines(5)); }, false, 4,
         " 5 "},
        {"a directory in the article's place", [] { ASSERT_EQ(mkdir("pc1", 0755), 0); }, false, 4, " 70 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("pc1");
        headless::reset();
        c.prepare();
        headless::push(key(13));
        Ending end = run_reader();
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
        EXPECT_EQ(headless::row_text(c.row), padded(c.message));
        EXPECT_TRUE(attrs_are(c.row, 1, static_cast<int>(c.message.size()), 0x1F));
        if (c.cleared) {
            for (int row = 2; row <= 25; ++row) EXPECT_EQ(headless::row_text(row), std::string(80, ' '));
            for (int row = 1; row <= 25; ++row) EXPECT_TRUE(attrs_are(row, 1, 80, 0x1F)) << "row " << row;
        } else {
            // The panel stays as it was.
            EXPECT_EQ(headless::row_text(3, 27, 23), " Vombix Kremol News #01");
            EXPECT_EQ(headless::row_text(11, 1, 1), "\xC9");
        }
    }
}

}  // namespace

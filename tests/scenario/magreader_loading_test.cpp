// Articles that cannot be shown: each ends the program with status 0 and
// leaves its message on the screen.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "console/input/keys.h"
#include "magreader/line_store.h"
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
    // The cases bracket the 451-line limit: 452 lines are refused, and so are 451 lines followed
    // by a 90-character line with no line end. The last two show a number on row 4 over the
    // unchanged panel instead of clearing the screen.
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
        // remove_all clears a directory left by the last case as well as a file.
        std::filesystem::remove_all("pc1");
        // Each case needs a fresh screen and key script, since the fixture resets only once per
        // test.
        headless::reset();
        c.prepare();
        // Enter opens the first menu entry, whose article file is pc1.
        headless::push(key(13));
        Ending end = run_reader();
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.code, 0);
        EXPECT_EQ(headless::row_text(c.row), padded(c.message));
        // Every message cell is white on blue, whether or not the screen was cleared.
        EXPECT_TRUE(attrs_are(c.row, 1, static_cast<int>(c.message.size()), 0x1F));
        if (c.cleared) {
            // Row 1 is checked above; rows 2 to 25 must be blank.
            for (int row = 2; row <= 25; ++row) EXPECT_EQ(headless::row_text(row), std::string(80, ' '));
            for (int row = 1; row <= 25; ++row) EXPECT_TRUE(attrs_are(row, 1, 80, 0x1F)) << "row " << row;
        } else {
            // The panel stays as it was.
            EXPECT_EQ(headless::row_text(3, 27, 23), " Vombix Kremol News #01");
            EXPECT_EQ(headless::row_text(11, 1, 1), "\xC9");
        }
    }
}

// An article far beyond the limits is refused after reading what the limits
// allow, not after holding all of it: a 4 GB file (sparse, so it costs no
// disk) gives its failure at once.
TEST_F(MagreaderLoading, AFileFarBeyondTheLimitsIsRefusedWithoutReadingItAll) {
    // 451 lines of 80 letters, each ended by CR LF: both limits at their edge, with CR not counted
    // in the width.
    const std::string full_page = [] {
        std::string lines;
        for (int i = 0; i < 451; ++i) lines += std::string(80, 'a') + "\r\n";
        return lines;
    }();
    struct Case {
        const char* what;
        std::function<void(int fd)> fill;
        magreader::LoadResult::Outcome outcome;
        int failure_number;
    };
    // ftruncate extends the file as a hole, so 4 GB costs no disk. One unbroken line fails on its
    // width; a megabyte of line ends passes 451 lines long before the hole. The two-byte letters
    // give lines of 160 bytes but 80 characters: counting width in bytes would give the width
    // failure instead of too_long. One x after the full page is a 452nd line.
    const Case cases[] = {
        {"4 GB of one line", [](int fd) { ASSERT_EQ(ftruncate(fd, int64_t{4} << 30), 0); },
         magreader::LoadResult::failed, magreader::line_too_wide_failure},
        {"4 GB of line ends",
         [](int fd) {
             std::string ends(1 << 20, '\n');
             ASSERT_EQ(write(fd, ends.data(), ends.size()), static_cast<ssize_t>(ends.size()));
             ASSERT_EQ(ftruncate(fd, int64_t{4} << 30), 0);
         },
         magreader::LoadResult::too_long, 0},
        {"1000 lines of 80 UTF-8 letters",
         [](int fd) {
             std::string line;
             for (int i = 0; i < 80; ++i) line += "\xC3\xA1";  // á
             line += "\n";
             for (int i = 0; i < 1000; ++i)
                 ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
         },
         magreader::LoadResult::too_long, 0},
        {"the largest article within the limits",
         [&](int fd) { ASSERT_EQ(write(fd, full_page.data(), full_page.size()), static_cast<ssize_t>(full_page.size())); },
         magreader::LoadResult::loaded, 0},
        {"one line more",
         [&](int fd) {
             std::string more = full_page + "x";
             ASSERT_EQ(write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
         },
         magreader::LoadResult::too_long, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("pc1");
        int fd = open("pc1", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        c.fill(fd);
        close(fd);
        const auto started = std::chrono::steady_clock::now();
        const magreader::LoadResult result = magreader::read_article("pc1");
        // The two-second bound shows loading stops at the limits instead of reading all 4 GB.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.failure_number, c.failure_number);
    }
    std::filesystem::remove("pc1");
}

}  // namespace

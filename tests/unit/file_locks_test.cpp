// One writer per file: advisory locks that follow a database's data file
// through its saves, identities that tell a file changed on disk, and the
// removal of temporary files left by a save that was killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/files/file_locks.h"
#include "console/files/files.h"
#include "console/files/files_testing.h"

namespace {

namespace fs = std::filesystem;
using console::FileLock;
using console::LockOutcome;

class FileLocks : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/file_locks_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        console::files_testing::reset();
    }
    void TearDown() override {
        console::files_testing::reset();
        fs::remove_all(dir);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    int save(const std::string& name, char fill, FileLock* take_over = nullptr) {
        console::RecordFile f;
        int err = console::begin_replace(f, at(name), 3);
        const uint8_t rec[3] = {uint8_t(fill), uint8_t(fill), uint8_t(fill)};
        if (err == 0) err = console::write_record(f, rec);
        if (err == 0) err = console::commit_replace(f, take_over);
        return err;
    }
};

// Another open of the file stands for another process: flock locks belong
// to an open file, not to the process.
TEST_F(FileLocks, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    put("ADDR.KDT", "abc");
    FileLock first, second;
    EXPECT_EQ(console::take_lock(first, at("addr.kdt")), LockOutcome::held) << "found whatever the case";
    EXPECT_EQ(console::take_lock(second, at("ADDR.KDT")), LockOutcome::busy);
    EXPECT_TRUE(console::locked_by_another(at("ADDR.KDT"), second));
    EXPECT_FALSE(console::locked_by_another(at("ADDR.KDT"), first)) << "one's own lock";
    console::release_lock(first);
    EXPECT_FALSE(console::locked_by_another(at("ADDR.KDT"), second));
    EXPECT_EQ(console::take_lock(second, at("ADDR.KDT")), LockOutcome::held);
    console::release_lock(second);
    EXPECT_EQ(console::take_lock(second, at("NONE.KDT")), LockOutcome::no_file);
}

// A save makes a new file under the name; the lock goes with it, with no
// moment in which another process could take the new file.
TEST_F(FileLocks, TheLockFollowsTheDataFileThroughASave) {
    put("ADDR.KDT", "abc");
    FileLock mine, other;
    ASSERT_EQ(console::take_lock(mine, at("ADDR.KDT")), LockOutcome::held);
    ASSERT_EQ(save("ADDR.KDT", 'n', &mine), 0);
    EXPECT_TRUE(console::lock_is_on(mine, at("ADDR.KDT")));
    EXPECT_EQ(console::take_lock(other, at("ADDR.KDT")), LockOutcome::busy);

    // A save of another file leaves the lock where it was.
    ASSERT_EQ(save("COPY.KDT", 'c'), 0);
    EXPECT_TRUE(console::lock_is_on(mine, at("ADDR.KDT")));
    EXPECT_EQ(console::take_lock(other, at("COPY.KDT")), LockOutcome::held);
    console::release_lock(other);
    console::release_lock(mine);
}

TEST_F(FileLocks, AFileSystemWithoutLocksStillSaves) {
    put("ADDR.KDT", "abc");
    console::files_testing::refuse_locks(true);
    FileLock mine;
    EXPECT_EQ(console::take_lock(mine, at("ADDR.KDT")), LockOutcome::unsupported);
    EXPECT_EQ(save("ADDR.KDT", 'n', &mine), 0);
    std::ifstream in(at("ADDR.KDT"));
    std::string bytes;
    in >> bytes;
    EXPECT_EQ(bytes, "nnn");
    EXPECT_EQ(names(), std::vector<std::string>{"ADDR.KDT"});
}

TEST_F(FileLocks, TheIdentityChangesWithEveryWriteOfTheFile) {
    put("ADDR.KDT", "abc");
    const console::FileIdentity loaded = console::identify_file(at("ADDR.KDT"));
    EXPECT_TRUE(loaded.exists);
    EXPECT_EQ(console::identify_file(at("addr.KDT")), loaded);
    ASSERT_EQ(save("ADDR.KDT", 'n'), 0);
    EXPECT_NE(console::identify_file(at("ADDR.KDT")), loaded) << "replaced";

    const console::FileIdentity saved = console::identify_file(at("ADDR.KDT"));
    { std::ofstream(at("ADDR.KDT"), std::ios::app) << "x"; }
    EXPECT_NE(console::identify_file(at("ADDR.KDT")), saved) << "written in place";
    fs::remove(at("ADDR.KDT"));
    EXPECT_FALSE(console::identify_file(at("ADDR.KDT")).exists);
}

// Temporary files of a killed save are removed by the next save of the
// same file; a save still writing (its temporary file locked), other
// files' temporaries and names that only look alike stay.
TEST_F(FileLocks, ASaveRemovesOnlyTheStaleTemporariesOfItsOwnFile) {
    put("ADDR.KDT", "abc");
    const std::vector<std::string> kept = {".ADDR.KDT.tmpLive01", ".OTHER.KDT.tmpAbc123",
                                           ".ADDR.KDT.tmpAbc12", ".ADDR.KDT.tmp-bc123"};
    for (const std::string& n : kept) put(n, "x");
    put(".ADDR.KDT.tmpAbc123", "stale");
    put(".ADDR.KDT.tmpZZZ999", "stale");
    const int live = open(at(".ADDR.KDT.tmpLive01").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);

    ASSERT_EQ(save("ADDR.KDT", 'n'), 0);
    std::vector<std::string> expected = kept;
    expected.push_back("ADDR.KDT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    close(live);

    // Where no lock can be taken, nobody can tell a live save from a dead
    // one: the temporary file stays.
    console::files_testing::refuse_locks(true);
    ASSERT_EQ(save("ADDR.KDT", 'n'), 0);
    EXPECT_EQ(names(), expected);
    console::files_testing::refuse_locks(false);
    ASSERT_EQ(save("ADDR.KDT", 'n'), 0);
    const std::vector<std::string> after = names();
    EXPECT_EQ(std::count(after.begin(), after.end(), ".ADDR.KDT.tmpLive01"), 0) << "no longer held";
}

}  // namespace

// Where written files may go: links followed only as the kernel's
// protected_symlinks rule lets them be, the files a tool's output leaves
// alone, and the temporaries a signal must not leave behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/files/dos_errors.h"
#include "console/files/files.h"
#include "console/files/files_testing.h"
#include "console/files/output_target.h"

namespace {

namespace fs = std::filesystem;
constexpr uid_t nobody = 65534;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OutputTarget : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char pattern[] = "/tmp/output_target_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        console::files_testing::reset();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    // A folder like /tmp: sticky and writable by everyone.
    std::string sticky_folder() {
        const std::string s = at("sticky");
        fs::create_directory(s);
        chmod(s.c_str(), 01777);
        return s;
    }
    bool hidden_temporaries_left() const {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind(".", 0) == 0) return true;
        return false;
    }
};

TEST_F(OutputTarget, LinksAreResolvedOneByOne) {
    fs::create_directories(at("a/b"));
    std::ofstream(at("a/b/file")) << "x";
    fs::create_symlink("b", at("a/to_b"));                  // relative, a folder
    fs::create_symlink(at("a/to_b/file"), at("abs_link"));  // absolute, through a link
    fs::create_symlink("../to_b/file", at("a/b/up"));       // .. after a link
    fs::create_symlink("loop2", at("loop1"));
    fs::create_symlink("loop1", at("loop2"));
    struct Case {
        std::string given;
        std::string expected;  // resolved path, or the words of the refusal
        bool refused;
    };
    const Case cases[] = {
        {at("a/to_b/file"), at("a/b/file"), false},
        {at("abs_link"), at("a/b/file"), false},
        {at("a/b/up"), at("a/b/file"), false},
        {at("a/to_b/new/deeper"), at("a/b/new/deeper"), false},  // not there yet
        {at("a/./b/../b/file"), at("a/b/file"), false},
        {at("loop1"), "in a loop or too long a chain", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string resolved;
        const std::string why = console::resolve_links_safely(c.given, resolved);
        if (c.refused) {
            EXPECT_NE(why.find(c.expected), std::string::npos) << why;
        } else {
            EXPECT_EQ(why, "");
            EXPECT_EQ(resolved, c.expected);
        }
    }
    // Relative to the current folder.
    const fs::path old = fs::current_path();
    fs::current_path(at("a"));
    std::string resolved;
    EXPECT_EQ(console::resolve_links_safely("to_b/file", resolved), "");
    EXPECT_EQ(resolved, "b/file");
    EXPECT_EQ(console::resolve_links_safely("../a/to_b/up", resolved), "");
    EXPECT_EQ(resolved, "../a/b/file");
    fs::current_path(old);
}

// The kernel's rule, whatever fs.protected_symlinks says on this machine:
// in a sticky, world-writable folder only a link of the follower or of the
// folder's owner is followed. Needs root to give a link to another user.
TEST_F(OutputTarget, AStrangersLinkInAStickyFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    const std::string sticky = sticky_folder();
    const std::string victim = at("victim");
    std::ofstream(victim) << "root's";
    const std::string theirs = sticky + "/theirs", mine = sticky + "/mine";
    fs::create_symlink(victim, theirs);
    fs::create_symlink(victim, mine);
    ASSERT_EQ(lchown(theirs.c_str(), nobody, nobody), 0);

    std::string resolved;
    EXPECT_NE(console::resolve_links_safely(theirs, resolved).find("is a symbolic link of another user"),
              std::string::npos);
    EXPECT_NE(console::resolve_links_safely(theirs + "/../x", resolved), "");
    EXPECT_EQ(console::resolve_links_safely(mine, resolved), "");
    EXPECT_EQ(resolved, victim);

    // The replace of the file layer (every save of korvalis) keeps the rule.
    console::RecordFile file;
    EXPECT_EQ(console::begin_replace(file, theirs, 1), console::dos::access_denied);
    EXPECT_EQ(read_bytes(victim), "root's");
    EXPECT_TRUE(fs::is_symlink(theirs));

    // A link of the folder's owner is followed, as the kernel does.
    const std::string owned = at("owned");
    fs::create_directory(owned);
    chmod(owned.c_str(), 01777);
    ASSERT_EQ(chown(owned.c_str(), nobody, nobody), 0);
    fs::create_symlink(victim, owned + "/link");
    ASSERT_EQ(lchown((owned + "/link").c_str(), nobody, nobody), 0);
    EXPECT_EQ(console::resolve_links_safely(owned + "/link", resolved), "");
    // Outside a sticky folder any link is followed.
    fs::create_symlink(victim, at("plain"));
    ASSERT_EQ(lchown(at("plain").c_str(), nobody, nobody), 0);
    EXPECT_EQ(console::resolve_links_safely(at("plain"), resolved), "");
}

TEST_F(OutputTarget, DatabaseFilesAndHeldFilesAreNoOutputs) {
    std::string resolved;
    for (const char* name : {"DB.KDT", "db.kfo", "x.Kdt"})
        EXPECT_NE(console::check_output_target(at(name), resolved).find("korvalis database's"), std::string::npos);
    fs::create_symlink("DB.KDT", at("out.csv"));
    EXPECT_NE(console::check_output_target(at("out.csv"), resolved).find("leads to"), std::string::npos);
    EXPECT_EQ(console::check_output_target(at("plain.csv"), resolved), "");
    EXPECT_EQ(resolved, at("plain.csv"));
}

TEST_F(OutputTarget, TheSystemsReasonOfAFailedWriteIsKept) {
    console::RecordFile file;
    ASSERT_EQ(console::begin_replace(file, at("out"), 1), 0);
    console::files_testing::fail_next(console::files_testing::Step::write, EFBIG);
    const uint8_t byte = 'x';
    EXPECT_EQ(console::write_records(file, &byte, 1), console::dos::write_fault);
    EXPECT_EQ(console::last_system_error(), EFBIG);
    EXPECT_FALSE(hidden_temporaries_left());
}

// A process ended by a signal in the middle of a replace leaves neither the
// temporary file nor an output.
TEST_F(OutputTarget, ASignalRemovesTheTemporaryBeforeItEndsTheProcess) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            signal(sig, SIG_DFL);
            console::end_by_signals_without_temporaries();
            console::RecordFile file;
            if (console::begin_replace(file, at("out"), 1) != 0) _exit(3);
            const uint8_t byte = 'x';
            console::write_records(file, &byte, 1);
            raise(sig);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_FALSE(hidden_temporaries_left());
        EXPECT_FALSE(fs::exists(at("out")));
    }
}

TEST_F(OutputTarget, TheFileSizeLimitGivesAnErrorNotADeath) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        console::end_by_signals_without_temporaries();
        struct rlimit limit {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        console::RecordFile file;
        if (console::begin_replace(file, at("out"), 1) != 0) _exit(3);
        std::string big(8192, 'x');
        const int err = console::write_records(file, reinterpret_cast<const uint8_t*>(big.data()), big.size());
        _exit(err == console::dos::write_fault && console::last_system_error() == EFBIG ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(hidden_temporaries_left());
}

}  // namespace

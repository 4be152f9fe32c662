// A file that cannot be read or written is refused in the system's own
// words wherever the failure had an errno value, not by a DOS number's
// text ("file error 17", "write error or disk full").
#include "console/files/files_testing.h"
#include "data_fixture.h"

namespace {

namespace ft = console::files_testing;
using SystemReasons = DataTest;

TEST_F(SystemReasons, AnInputThatCannotBeOpenedSaysWhy) {
    ASSERT_EQ(mkdir("folder.csv", 0755), 0);
    ASSERT_EQ(symlink("loop.csv", "loop.csv"), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"missing.csv", "missing.csv: no such file or directory"},
        {"folder.csv", "folder.csv: is a directory"},
        {"loop.csv", "loop.csv: too many levels of symbolic links"},
    };
    for (const auto& [input, said] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(run({"import", input, "-o", "DB"}), 1);
        EXPECT_NE(err.find(said), std::string::npos) << err;
    }
}

// Each step of the pair save that can fail, the journal's and the folders'
// included: the reason is the errno's.
TEST_F(SystemReasons, AFailedPairSaveSaysWhy) {
    struct Case {
        const char* what;
        ft::Step step;
        int err;
        int after;
        const char* said;
    };
    const Case cases[] = {
        {"the first rename", ft::Step::rename, EXDEV, 0, "invalid cross-device link"},
        {"the data file's rename", ft::Step::rename, EXDEV, 1, "invalid cross-device link"},
        {"the journal's creation", ft::Step::create_temp, EIO, 2, "input/output error"},
        {"the journal's sync", ft::Step::fsync, EIO, 2, "input/output error"},
        {"the folder's sync", ft::Step::sync_directory, EIO, 0, "input/output error"},
        {"the form file's write", ft::Step::write, EFBIG, 1, "file too large"},
    };
    write("in.csv", "Nev\nAnna\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ft::fail_next(c.step, c.err, c.after);
        EXPECT_EQ(run({"import", "in.csv", "-o", "DB", "--force"}), 1);
        ft::reset();
        EXPECT_NE(err.find(std::string(": ") + c.said), std::string::npos) << err;
        for (const std::string& name : entries())
            if (name != "in.csv") std::filesystem::remove(name);  // a journal left for the next look
    }
}

}  // namespace

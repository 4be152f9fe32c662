// The korvalis-print command as a user runs it: help, version, the exit
// status of a usage error, an unreadable input and an unwritable output,
// the format taken from the name, and a second list written beside the
// first instead of over it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class PrintCommand : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/print-command-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::ofstream(dir + "/list.prn", std::ios::binary) << "\x1B@N\x82v\r\n\xB3\x8F\x93\x96\r\n\f";
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }

    // Runs the command in the test's directory; returns its exit status and
    // keeps what it wrote.
    int run(const std::string& args) {
        const std::string command = "cd '" + dir + "' && '" KORVALIS_PRINT_PATH "' </dev/null " + args +
                                    " >out.std 2>err.std";
        const int status = std::system(command.c_str());
        out = slurp(dir + "/out.std");
        err = slurp(dir + "/err.std");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir, out, err;
};

TEST_F(PrintCommand, HelpVersionAndUsageErrors) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(out.find("Usage: korvalis-print"), std::string::npos);
    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(out.rfind("korvalis-print ", 0), 0u);
    for (const char* bad : {"--bogus", "-o list.dat list.prn", "-f ps list.prn", "a b", "--paper a5",
                            "--help=foo"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad), 2);
        // One line saying what is wrong, one saying where help is.
        EXPECT_EQ(err.substr(0, 16), "korvalis-print: ");
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        EXPECT_NE(err.find("\nTry 'korvalis-print --help' for more information.\n"), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
    // A help that cannot be written is a failure.
    EXPECT_EQ(std::system(("'" KORVALIS_PRINT_PATH "' --help >/dev/full 2>/dev/null")), 1 << 8);
}

TEST_F(PrintCommand, UnreadableInputAndUnwritableOutput) {
    EXPECT_EQ(run("missing.prn"), 1);
    EXPECT_NE(err.find("cannot read missing.prn"), std::string::npos) << err;
    EXPECT_EQ(run("-o no/such/dir/lista.pdf list.prn"), 1);
    EXPECT_NE(err.find("cannot write no/such/dir/lista.pdf"), std::string::npos) << err;
    EXPECT_EQ(run("-o . -f text list.prn"), 1) << "a directory";
}

TEST_F(PrintCommand, TextToStandardOutputAndNextFreeNames) {
    EXPECT_EQ(run("list.prn"), 0);
    EXPECT_EQ(out, "Név\n│Áőű\n\f");
    EXPECT_EQ(run("-o lista.txt < list.prn"), 0);
    EXPECT_EQ(slurp(dir + "/lista.txt"), "Név\n│Áőű\n\f");

    EXPECT_EQ(run("-o lista.pdf list.prn"), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(run("-o lista.pdf list.prn"), 0);
    EXPECT_NE(err.find("lista.pdf exists; written to lista-2.pdf"), std::string::npos) << err;
    EXPECT_EQ(slurp(dir + "/lista.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(slurp(dir + "/lista-2.pdf").substr(0, 5), "%PDF-");
    // --force replaces the file instead; -q keeps the notice of a free name back.
    std::ofstream(dir + "/lista.txt", std::ios::trunc) << "an older list, longer than the new one\n";
    EXPECT_EQ(run("--force -o lista.txt list.prn"), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(slurp(dir + "/lista.txt"), "Név\n│Áőű\n\f");
    EXPECT_EQ(run("-q -o lista.pdf list.prn"), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(slurp(dir + "/lista-3.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(run("-f pdf --paper letter list.prn"), 0);
    EXPECT_EQ(out.substr(0, 5), "%PDF-");
    EXPECT_NE(out.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
}

}  // namespace

// The terminal build's printer channel against real files, devices and
// commands, under a fresh temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/printer.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int send(const std::string& bytes) {
    return console::printer_write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string every_byte() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

class PrinterChannel : public ::testing::Test {
protected:
    std::string dir, saved_cwd;

    void SetUp() override {
        char pattern[] = "/tmp/printer_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        saved_cwd = fs::current_path().string();
        fs::current_path(dir);
        unsetenv("KORVALIS_PRINTER");
    }
    void TearDown() override {
        console::printer_close();
        unsetenv("KORVALIS_PRINTER");
        fs::current_path(saved_cwd);
        fs::remove_all(dir);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    void target(const std::string& value) { setenv("KORVALIS_PRINTER", value.c_str(), 1); }
};

TEST_F(PrinterChannel, DefaultAppendsToLpt1PrnOpenedAtTheFirstByte) {
    EXPECT_EQ(console::printer_write(nullptr, 0), 0);
    EXPECT_FALSE(fs::exists(at("LPT1.PRN")));  // nothing written, nothing opened
    ASSERT_EQ(send("\x1B@"), 0);
    ASSERT_EQ(send(every_byte()), 0);
    console::printer_close();
    ASSERT_EQ(send("\f"), 0);  // opened again, appended to
    console::printer_close();
    EXPECT_EQ(read_bytes(at("LPT1.PRN")), "\x1B@" + every_byte() + "\f");
}

TEST_F(PrinterChannel, FileTargetIsAppendedTo) {
    std::ofstream(at("out.prn")) << "earlier job\n";
    target(at("out.prn"));
    ASSERT_EQ(send("line\r\n"), 0);
    console::printer_close();
    EXPECT_EQ(read_bytes(at("out.prn")), "earlier job\nline\r\n");
    EXPECT_FALSE(fs::exists(at("LPT1.PRN")));
}

TEST_F(PrinterChannel, TargetThatCannotBeOpenedIsNotReadyUntilItCan) {
    target(at("spool/out.prn"));
    EXPECT_EQ(send("x"), 152);
    EXPECT_EQ(send("x"), 152);
    fs::create_directory(at("spool"));
    EXPECT_EQ(send("y"), 0);  // every write tries to open it again
    console::printer_close();
    EXPECT_EQ(read_bytes(at("spool/out.prn")), "y");

    target(dir);  // a directory
    EXPECT_EQ(send("x"), 152);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    target(at("fifo"));  // nobody reads it: not ready rather than a hang
    EXPECT_EQ(send("x"), 152);
}

TEST_F(PrinterChannel, DeviceTargets) {
    target("/dev/null");
    EXPECT_EQ(send(every_byte()), 0);
    console::printer_close();
    target("/dev/full");  // a device that answers ENOSPC, as a printer out of paper does
    EXPECT_EQ(send("x"), 159);
}

TEST_F(PrinterChannel, CommandGetsEveryByteAndCloseWaitsForIt) {
    target("|cat > '" + at("job.out") + "'");
    std::string sent;
    for (int i = 0; i < 50; ++i) {
        std::string chunk = every_byte() + std::to_string(i);
        ASSERT_EQ(send(chunk), 0);
        sent += chunk;
    }
    EXPECT_FALSE(fs::exists(at("LPT1.PRN")));
    console::printer_close();
    EXPECT_EQ(read_bytes(at("job.out")), sent);
}

TEST_F(PrinterChannel, CommandThatCannotStartIsNotReady) {
    for (const char* command : {"|/nonexistent/lp -o raw", "|exit 3", "|cat > /nonexistent/dir/x", "|", "|  "}) {
        target(command);
        EXPECT_EQ(send("x"), 152) << command;
    }
}

TEST_F(PrinterChannel, CommandThatDiesGivesAWriteFaultAndARetryStartsItAgain) {
    target("|head -c 4 > '" + at("job.out") + "'");
    ASSERT_EQ(send("1234"), 0);
    int err = 0;
    std::string block(4096, 'z');
    for (int i = 0; i < 100 && err == 0; ++i) err = send(block);  // more than a pipe holds
    EXPECT_EQ(err, 160);

    // The program lives on, with no SIGPIPE pending and its handling unchanged.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    struct sigaction current {};
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);

    ASSERT_EQ(send("abcdef"), 0);  // the retry runs the command again
    console::printer_close();
    EXPECT_EQ(read_bytes(at("job.out")), "abcd");
}

}  // namespace

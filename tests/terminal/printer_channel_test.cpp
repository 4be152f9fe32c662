// The terminal build's printer channel against real files, devices and
// commands, under a fresh temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/files/printer.h"
#include "console/terminal/printer_wait.h"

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

TEST_F(PrinterChannel, CommandThatDiesGivesAWriteFaultAndTheProgramLivesOn) {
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
    EXPECT_EQ(read_bytes(at("job.out")), "1234");

    // Given up, the job is forgotten: the next job starts afresh.
    console::printer_abandon_job();
    target("|cat > '" + at("next.out") + "'");
    ASSERT_EQ(send("next"), 0);
    EXPECT_EQ(console::printer_end_job(), 0);
    EXPECT_EQ(read_bytes(at("next.out")), "next");
}

TEST_F(PrinterChannel, EachJobRunsTheCommandOnceAndEndsItWithEndOfFile) {
    target("|wc -c >> '" + at("counts") + "'");
    ASSERT_EQ(send("abc"), 0);
    ASSERT_EQ(send("de"), 0);
    // The command has the bytes but not yet its end of file: nothing counted.
    EXPECT_EQ(read_bytes(at("counts")), "");
    EXPECT_EQ(console::printer_end_job(), 0);  // waits for it to finish
    EXPECT_EQ(read_bytes(at("counts")), "5\n");
    ASSERT_EQ(send("12345678"), 0);
    EXPECT_EQ(console::printer_end_job(), 0);
    EXPECT_EQ(read_bytes(at("counts")), "5\n8\n");
    EXPECT_EQ(console::printer_end_job(), 0);  // no job: nothing runs
    EXPECT_EQ(read_bytes(at("counts")), "5\n8\n");
}

TEST_F(PrinterChannel, ACommandThatFailsAtItsEndIsReportedAndARetryRunsTheWholeJobAgain) {
    // Fails until the file "ok" exists; each run appends what it got.
    target("|cat >> '" + at("job.out") + "' && test -e '" + at("ok") + "'");
    ASSERT_EQ(send("line 1\r\n"), 0);
    ASSERT_EQ(send("line 2\r\n"), 0);
    EXPECT_EQ(console::printer_end_job(), 160);
    EXPECT_EQ(read_bytes(at("job.out")), "line 1\r\nline 2\r\n");
    std::ofstream(at("ok")) << "";
    EXPECT_EQ(console::printer_end_job(), 0);
    EXPECT_EQ(read_bytes(at("job.out")), "line 1\r\nline 2\r\nline 1\r\nline 2\r\n");
}

TEST_F(PrinterChannel, FileTargetsStayOpenFromJobToJob) {
    target(at("out.prn"));
    ASSERT_EQ(send("a"), 0);
    EXPECT_EQ(console::printer_end_job(), 0);
    fs::remove(at("out.prn"));  // still open: the next job goes to the same file
    ASSERT_EQ(send("b"), 0);
    EXPECT_EQ(console::printer_end_job(), 0);
    EXPECT_FALSE(fs::exists(at("out.prn")));
}

// A waiter that answers "a key came" every time, counting its calls.
int waits = 0;
terminal::PrinterWake key_at_once(int, short, int) {
    ++waits;
    return terminal::PrinterWake::key;
}

TEST_F(PrinterChannel, APrinterThatTakesNothingWaitsThroughTheWaiterAndAKeyEndsTheWait) {
    terminal::set_printer_waiter(key_at_once);
    target("|sleep 30");
    std::string list(200 * 1024, 'r');  // far more than a pipe holds
    size_t sent = 0;
    waits = 0;
    int result = console::printer_write(reinterpret_cast<const uint8_t*>(list.data()), list.size(), &sent);
    EXPECT_EQ(result, console::printer_key_waiting);
    EXPECT_EQ(waits, 1);
    EXPECT_GT(sent, 0u);  // what the pipe took went out
    EXPECT_LT(sent, list.size());
    // The command does not end by itself: its end is waited for the same way.
    EXPECT_EQ(console::printer_end_job(), console::printer_key_waiting);
    EXPECT_EQ(waits, 2);
    auto started = std::chrono::steady_clock::now();
    console::printer_abandon_job();  // ends the command, without waiting 30 s
    terminal::set_printer_waiter(nullptr);
    target("|cat > '" + at("after.out") + "'");
    ASSERT_EQ(send("after"), 0);
    EXPECT_EQ(console::printer_end_job(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(read_bytes(at("after.out")), "after");
}

TEST_F(PrinterChannel, AFifoReadSlowlyGetsEveryByte) {
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    // A reader that takes its bytes in small pieces with pauses between.
    pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        execl("/usr/bin/timeout", "timeout", "30", "/bin/sh", "-c",
              ("exec 3<>'" + at("fifo") + "'; while dd bs=16384 count=1 <&3 2>/dev/null | cat >> '" +
               at("got") + "' && [ $(stat -c %s '" + at("got") + "') -lt 200000 ]; do sleep 0.05; done")
                  .c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    target(at("fifo"));
    // The reader opens the FIFO: wait for it so the open does not find no reader.
    int result = 152;
    std::string list(200000, 'q');
    for (int i = 0; i < 200 && result == 152; ++i) {
        result = send(list);
        if (result == 152) usleep(10000);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(console::printer_end_job(), 0);
    console::printer_close();
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_EQ(read_bytes(at("got")), list);
}

}  // namespace

namespace {

// The program ended from outside in the middle of a list: the command that
// has not had the list's end is ended before it can read end of file (its
// `&& mv` never runs); one that has had it finishes its work.
TEST_F(PrinterChannel, EndedFromOutsideACommandNeverTakesACutListForAWholeOne) {
    struct Case {
        const char* name;
        bool end_sent;  // printer_end_job had closed its input
        bool printed;
    } cases[] = {{"mid-list", false, false}, {"after the list's end", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(at("out"));
        target("|cat > '" + at("part") + "' && mv '" + at("part") + "' '" + at("out") + "'");
        ASSERT_EQ(send("half a list"), 0);
        if (c.end_sent) {
            // The waiter answers "a key" at once: the command is left running
            // with its end of file.
            terminal::set_printer_waiter(key_at_once);
            EXPECT_EQ(console::printer_end_job(), console::printer_key_waiting);
            terminal::set_printer_waiter(nullptr);
        }
        terminal::end_unfinished_print_job();
        // A command that may finish gets time for it on a loaded machine
        // (a shell, cat and mv to start); one that was ended cannot print
        // later, so a short look suffices there.
        const int tries = c.printed ? 500 : 100;
        bool printed = false;
        for (int i = 0; i < tries && !printed; ++i) {
            printed = fs::exists(at("out"));
            if (!printed) usleep(20000);
        }
        EXPECT_EQ(printed, c.printed);
        if (printed) {
            EXPECT_EQ(read_bytes(at("out")), "half a list");
        }
        console::printer_abandon_job();
    }
}

}  // namespace

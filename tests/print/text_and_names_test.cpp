// The text output (overprinting, gaps, page breaks), the arguments of the
// command, and the names of its output files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "korvalis_print/command_line.h"
#include "korvalis_print/output_file.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"

namespace {

using namespace korvalis_print;

// Each case runs a raw byte stream through interpret and compares pages_text of the result. A CR
// LF ends a line, and a bare CR starts the same line again so later characters print over it. A
// form feed starts a page shown as \f. The last line ends with \n even when the stream does not,
// so "A\r\n\r\nB" gives "A\n\nB\n". In "A\tB" the B lands at column 8, after seven blanks.
TEST(PrintText, LinesOfThePages) {
    struct Case {
        const char* name;
        std::string stream;
        std::string text;
    } cases[] = {
        {"code page to UTF-8, trailing blanks dropped", "N\x82v   \xB3\x8F\x93\x96  \r\n",
         "Név   │Áőű\n"},
        {"a page per form feed, kept as \\f", "A\r\n\fB\r\n\f", "A\n\fB\n\f"},
        {"a page not ejected has no \\f", "A\fB", "A\n\fB\n"},
        {"empty lines between printed ones", "A\r\n\r\nB", "A\n\nB\n"},
        {"an underline printed over keeps the letters", "N\x82v\r___", "Név\n"},
        {"a letter printed over a blank shows", "A  B\r  C", "A CB\n"},
        {"a tab's gap becomes blanks", "A\tB", "A       B\n"},
        {"double width and condensed are one character each", "\x1BW\x01" "AB\x1BW" + std::string(1, '\0') +
                                                                 "\x0F" "CD\x12" "E",
         "ABCDE\n"},
        {"the Swedish set", "\x1BR\x05[\\]", "ÄÖÅ\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pages_text(interpret(c.stream)), c.text);
    }
}

// The first case gives the defaults: "-" for input and output, text and A4. Without -f the format
// follows the output name's extension in either letter case, so lista.pdf and LISTA.PDF both give
// pdf. Values may be attached ("-oLISTA.PDF", "-fpdf", "--output=x.txt") or come as the next
// argument. "--" ends the options, so "-in" is an input name, and --help wins over the unknown
// "-x" after it.
TEST(PrintCommandLine, Arguments) {
    struct Case {
        std::vector<std::string> args;
        Request::Action action;
        std::string input, output;
        Format format;
        Paper paper;
    } cases[] = {
        {{}, Request::convert, "-", "-", Format::text, Paper::a4},
        {{"in.prn"}, Request::convert, "in.prn", "-", Format::text, Paper::a4},
        {{"-o", "lista.pdf"}, Request::convert, "-", "lista.pdf", Format::pdf, Paper::a4},
        {{"-oLISTA.PDF", "-"}, Request::convert, "-", "LISTA.PDF", Format::pdf, Paper::a4},
        {{"--output=x.txt", "--paper", "letter"}, Request::convert, "-", "x.txt", Format::text, Paper::letter},
        {{"-f", "pdf"}, Request::convert, "-", "-", Format::pdf, Paper::a4},
        {{"-o", "x.dat", "-f", "text", "in"}, Request::convert, "in", "x.dat", Format::text, Paper::a4},
        {{"--format=pdf", "--", "-in"}, Request::convert, "-in", "-", Format::pdf, Paper::a4},
        {{"--help", "-x"}, Request::help, "-", "-", Format::text, Paper::a4},
        {{"-V"}, Request::version, "-", "-", Format::text, Paper::a4},
        {{"in", "-o", "a.txt"}, Request::convert, "in", "a.txt", Format::text, Paper::a4},
        {{"--paper=letter", "-fpdf", "--", "-"}, Request::convert, "-", "-", Format::pdf, Paper::letter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Request r = parse_command_line(c.args);
        EXPECT_EQ(r.action, c.action) << r.error;
        // Help and version requests are checked only for their action.
        if (r.action != Request::convert) continue;
        EXPECT_EQ(r.input, c.input);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.format, c.format);
        EXPECT_EQ(r.paper, c.paper);
    }
}

// Each list must be refused with a non-empty, one-line message. "-o x.dat" alone fails although
// the same name with -f text was accepted above, so an output name that gives no format needs -f.
TEST(PrintCommandLine, UsageErrors) {
    const std::vector<std::string> cases[] = {
        {"-o"},          {"-o", "x.dat"},       {"-f", "ps"},         {"--paper", "a3"},
        {"-f"},          {"a", "b"},            {"--frobnicate"},     {"-o", ""},
        {"--help=foo"},  {"--force=yes"},       {"--paper"},          {"-f", ""},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Request r = parse_command_line(args);
        EXPECT_EQ(r.action, Request::usage_error);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
    // force and quiet are off unless --force and -q are given, and either may come before -o.
    const Request plain = parse_command_line({"-o", "a.pdf"});
    EXPECT_FALSE(plain.force);
    EXPECT_FALSE(plain.quiet);
    const Request both = parse_command_line({"--force", "-q", "-o", "a.pdf"});
    EXPECT_TRUE(both.force);
    EXPECT_TRUE(both.quiet);
}

// The number goes before the last dot of the file name, not of the path: "dir.d/lista" gets it at
// the end, a leading dot as in ".hidden" does not count, and "a.b.txt" splits into "a.b" and
// ".txt".
TEST(PrintOutputNames, NumberedNames) {
    EXPECT_EQ(numbered_name("lista.pdf", 2), "lista-2.pdf");
    EXPECT_EQ(numbered_name("dir.d/lista", 3), "dir.d/lista-3");
    EXPECT_EQ(numbered_name("a/.hidden", 2), "a/.hidden-2");
    EXPECT_EQ(numbered_name("a.b.txt", 10), "a.b-10.txt");
}

// Each test gets a new directory from mkdtemp, removed in TearDown; read_input returns an empty
// string on success.
class PrintOutputFiles : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/print-output-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }
    static std::string contents(const std::string& path) {
        std::string bytes;
        EXPECT_EQ(read_input(path, bytes), "");
        return bytes;
    }
    std::string dir;
};

// write_output never replaces a file: later writes to the same name go to the next numbered name,
// reported in written.
TEST_F(PrintOutputFiles, AnExistingFileIsNeverOverwritten) {
    const std::string out = dir + "/lista.pdf";
    std::string written;
    ASSERT_EQ(write_output(out, "one", written), "");
    EXPECT_EQ(written, out);
    ASSERT_EQ(write_output(out, "two", written), "");
    EXPECT_EQ(written, dir + "/lista-2.pdf");
    ASSERT_EQ(write_output(out, "three", written), "");
    EXPECT_EQ(written, dir + "/lista-3.pdf");
    EXPECT_EQ(contents(out), "one");
    EXPECT_EQ(contents(dir + "/lista-2.pdf"), "two");
    EXPECT_EQ(contents(dir + "/lista-3.pdf"), "three");
}

TEST_F(PrintOutputFiles, FailuresAreReported) {
    std::string written, bytes;
    EXPECT_NE(write_output(dir + "/missing/lista.pdf", "x", written), "");
    EXPECT_NE(read_input(dir + "/missing.prn", bytes), "");
    if (geteuid() != 0) {  // root writes anywhere
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
        EXPECT_NE(write_output(dir + "/lista.pdf", "x", written), "");
        // Write permission comes back so TearDown's rm -rf can empty the directory.
        chmod(dir.c_str(), 0755);
    }
}

// A run killed with SIGKILL leaves its hidden temporary file; the next run
// of the same output removes it, but not one a live run holds, nor a file
// that only looks alike.
TEST_F(PrintOutputFiles, AKilledRunsTemporaryGoesWithTheNextRun) {
    // stale and live differ only in their six characters after .tmp, so only the lock on live
    // keeps it; other has two.
    const std::string stale = dir + "/.lista.pdf.tmpAb12Cd", live = dir + "/.lista.pdf.tmpLive00",
                      other = dir + "/.lista.pdf.tmpno";
    for (const std::string& name : {stale, live, other}) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // flock locks belong to an open file, so this second descriptor's lock meets write_output as
    // another run's would.
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::string written;
    ASSERT_EQ(write_output(dir + "/lista.pdf", "x", written), "");
    ::close(held);
    EXPECT_NE(access(stale.c_str(), F_OK), 0) << "the killed run's temporary stayed";
    EXPECT_EQ(access(live.c_str(), F_OK), 0);
    EXPECT_EQ(access(other.c_str(), F_OK), 0);
    EXPECT_EQ(contents(dir + "/lista.pdf"), "x");
}

TEST_F(PrintOutputFiles, AWriteThatFailsLeavesNoFile) {
    // A file size limit makes the write fail half way, as a full disk would.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, the write fails
    // with an error instead.
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string written;
    const std::string error = write_output(dir + "/lista.txt", std::string(100, 'x'), written);
    // Both are restored at once, before any check runs.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
    EXPECT_NE(error, "");
    // Nothing is left under the target name, not even the ten bytes that fit.
    EXPECT_NE(access((dir + "/lista.txt").c_str(), F_OK), 0);
}

}  // namespace

// The shared command line of the four commands: what each form of an
// option, an operand and "--" comes to, and the one-line usage errors.
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Program name "tool" and four long options: output (-o) and format (-f) need a value, force has
// no short letter and takes none, and table has no short letter but needs a value. The last member
// lets -q/--quiet through; the no_quiet case below turns it off.
const console::CommandLineSyntax kSyntax{
    "tool", {{"output", 'o', true}, {"format", 'f', true}, {"force", 0, false}, {"table", 0, true}}, true};

console::CommandLine read(std::vector<const char*> args, const console::CommandLineSyntax& syntax = kSyntax) {
    // Put in front as argv[0] so that every element a case lists is read as an argument. The
    // vector is a by-value copy, so the case's own list is left unchanged.
    args.insert(args.begin(), "tool");
    return console::read_command_line(static_cast<int>(args.size()), args.data(), syntax);
}

// An empty expected string means the option never appeared, so value() gives "" for an unset
// option. The cases show that options may follow operands ("export DB -f csv -q"), that -q bundles
// with -o, which then takes the next word, and that a lone "-" is an operand, both as a value and
// on its own.
TEST(SharedCommandLine, FormsOfOptionsAndOperands) {
    struct Case {
        std::vector<const char*> args;
        std::string output, format;
        bool force, quiet;
        std::vector<std::string> operands;
    } cases[] = {
        {{}, "", "", false, false, {}},
        {{"-o", "a.pdf", "in"}, "a.pdf", "", false, false, {"in"}},
        {{"-oa.pdf", "in"}, "a.pdf", "", false, false, {"in"}},
        {{"--output=a.pdf"}, "a.pdf", "", false, false, {}},
        {{"--output", "a.pdf"}, "a.pdf", "", false, false, {}},
        {{"export", "DB", "-f", "csv", "-q"}, "", "csv", false, true, {"export", "DB"}},
        {{"-qo", "x", "--force"}, "x", "", true, true, {}},
        {{"--out=x"}, "x", "", false, false, {}},  // a unique abbreviation
        {{"--", "-o", "--help"}, "", "", false, false, {"-o", "--help"}},
        {{"a", "--", "-b"}, "", "", false, false, {"a", "-b"}},
        {{"-", "-o", "-"}, "-", "", false, false, {"-"}},
        {{"-o", "1", "-o", "2"}, "2", "", false, false, {}},  // the last one counts
        {{"--quiet"}, "", "", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const console::CommandLine line = read(c.args);
        // Ends the whole test at the first case not read as a run, and prints that case's error
        // text.
        ASSERT_EQ(line.action, console::CommandLine::run) << line.error;
        EXPECT_EQ(line.value("output"), c.output);
        EXPECT_EQ(line.value("format"), c.format);
        EXPECT_EQ(line.has("force"), c.force);
        EXPECT_EQ(line.quiet, c.quiet);
        EXPECT_EQ(line.operands, c.operands);
    }
}

// Help and version are decided even when other words are wrong. An unknown option before --help
// still gives help, and -o missing its value after --version still gives version.
TEST(SharedCommandLine, HelpAndVersionWinWhereverTheyStand) {
    EXPECT_EQ(read({"-h"}).action, console::CommandLine::help);
    EXPECT_EQ(read({"in", "--help"}).action, console::CommandLine::help);
    EXPECT_EQ(read({"--bogus", "--help"}).action, console::CommandLine::help);
    EXPECT_EQ(read({"-V"}).action, console::CommandLine::version);
    EXPECT_EQ(read({"--version", "-o"}).action, console::CommandLine::version);
    // After "--" they are operands.
    EXPECT_EQ(read({"--", "--help"}).action, console::CommandLine::run);
}

// Each error names the option as the user typed it, without any "=value". The ambiguous "--fo" is
// reported as unknown and not as ambiguous.
TEST(SharedCommandLine, UsageErrorsAreOneLineNamingTheOption) {
    struct Case {
        std::vector<const char*> args;
        std::string error;
    } cases[] = {
        {{"--help=foo"}, "option '--help' takes no value"},
        {{"--force=yes"}, "option '--force' takes no value"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frob=1"}, "unknown option '--frob'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-o"}, "option '-o' needs a value"},
        {{"--output"}, "option '--output' needs a value"},
        {{"--table"}, "option '--table' needs a value"},
        {{"--fo"}, "unknown option '--fo'"},  // format or force: not unique
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const console::CommandLine line = read(c.args);
        EXPECT_EQ(line.action, console::CommandLine::usage_error);
        EXPECT_EQ(line.error, c.error);
    }
    // -q belongs only to a command that offers it.
    console::CommandLineSyntax no_quiet = kSyntax;
    // Clearing the quiet member is all it takes to make -q an unknown option for this syntax.
    no_quiet.quiet = false;
    EXPECT_EQ(read({"-q"}, no_quiet).error, "unknown option '-q'");
}

TEST(SharedCommandLine, ReadingTwiceStartsAfresh) {
    // getopt_long keeps its place in globals; a second reading (tests, a
    // command that reads its line again) must not continue the first.
    EXPECT_EQ(read({"-o", "a", "b"}).operands, std::vector<std::string>{"b"});
    // This case puts an operand before a bundled option. A reading that carried on from the call
    // above would start partway through and miss both "c" and the value "z".
    EXPECT_EQ(read({"c", "-oz"}).operands, std::vector<std::string>{"c"});
    EXPECT_EQ(read({"c", "-oz"}).value("output"), "z");
}

}  // namespace

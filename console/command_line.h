// The one command line of all four commands, on the C library's
// getopt_long: -h/--help and -V/--version everywhere, -q/--quiet where a
// command offers it, "--" ending the options, "-oFILE", "-o FILE",
// "--output=FILE" and "--output FILE" alike, options before or after the
// operands. A usage error is one line and "Try 'PROGRAM --help' ..." on
// standard error with status 2; a help or version that cannot be written
// ends with status 1.
#pragma once

#include <string>
#include <vector>

namespace console {

// One option a command takes beside --help, --version and --quiet.
struct CommandOption {
    const char* long_name;  // "output" (without the dashes)
    char short_name;        // 'o', or 0 for a long option alone
    bool takes_value;
};

struct CommandLineSyntax {
    const char* program;                 // "korvalis-print"
    std::vector<CommandOption> options;  // the command's own options
    bool quiet = false;                  // offers -q/--quiet
};

// One option as given: its long name (the syntax's spelling, whichever form
// was typed) and its value.
struct GivenOption {
    std::string name;
    std::string value;
};

struct CommandLine {
    enum Action { run, help, version, usage_error } action = run;
    std::vector<GivenOption> options;   // in the order given
    std::vector<std::string> operands;  // everything that is not an option
    bool quiet = false;
    std::string error;                  // for usage_error: one line, no program name

    bool has(const char* long_name) const;
    // The last value given to the option, or fallback.
    std::string value(const char* long_name, const std::string& fallback = std::string()) const;
};

// Reads argv (left unchanged). Help and version win over any error that
// follows them, as a user asking for help expects.
CommandLine read_command_line(int argc, const char* const* argv, const CommandLineSyntax& syntax);

// Writes the help (already translated) to standard output: 0, or 1 with a
// message when it could not be written (a full disk, a closed pipe).
int print_help(const char* program, const std::string& text);
// "PROGRAM VERSION" on standard output: 0, or 1 as for the help.
int print_version(const char* program);
// "PROGRAM: MESSAGE" and "Try 'PROGRAM --help' for more information." on
// standard error; returns 2, the status of a usage error.
int report_usage_error(const char* program, const std::string& message);

}  // namespace console

// The command line of the full-screen programs: --help, --version, their
// own options and an optional folder to start in, read by the shared
// parser. Handled before the terminal is touched, so that a script or a
// user who only asked for help gets plain text and an unchanged terminal.
#pragma once

#include <vector>

#include "console/command_line.h"

namespace console {

struct ProgramDescription {
    const char* name;      // "korvalis"
    const char* summary;   // one paragraph: what the program is (English, looked up in the catalogue)
    const char* details;   // the rest of --help: keys, environment, files (likewise)
    // The program's own options beside --help and --version, and the lines
    // of --help that describe them (looked up in the catalogue).
    std::vector<CommandOption> options = {};
    const char* options_help = "";
};

// Reads argv. Returns -1 when the program should start (after changing to
// the folder given, if any), or the exit status to end with at once:
// 0 after --help or --version (1 when they could not be written), 1 for a
// folder that cannot be entered, 2 for a usage error. The program's own
// options, when it has any, are left in *given.
int handle_start_arguments(int argc, const char* const* argv, const ProgramDescription& program,
                           CommandLine* given = nullptr);

// A full-screen program needs a terminal on both standard input and
// standard output: without one it says so in one line and returns 1 (a key
// read from /dev/null, or a screen written into a file, would be garbage);
// with both it returns -1.
int require_terminal(const char* program);

// The project's version, which every command prints for --version.
const char* program_version();

}  // namespace console

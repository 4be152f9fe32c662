// The command line of the full-screen programs: --help, --version and an
// optional folder to start in. Handled before the terminal is touched, so
// that a script or a user who only asked for help gets plain text and an
// unchanged terminal.
#pragma once

namespace console {

struct ProgramDescription {
    const char* name;      // "korvalis"
    const char* summary;   // one line: what the program is
    const char* details;   // the rest of --help: keys, environment, files
};

// Reads argv. Returns -1 when the program should start (after changing to
// the folder given, if any), or the exit status to end with at once:
// 0 after --help or --version, 1 for a folder that cannot be entered,
// 2 for any other argument.
int handle_start_arguments(int argc, const char* const* argv,
                           const ProgramDescription& program);

// The project's version, which every command prints for --version.
const char* program_version();

}  // namespace console

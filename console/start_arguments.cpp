/*
 * Reads a full-screen program's command line before the terminal is touched: translation and the
 * mouse environment are set up, the shared parser reads argv with the program's options plus
 * --no-mouse, and help, version or a usage error end the start with a status. One optional operand
 * names the folder to enter.
 */
#include "console/start_arguments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/text/message_text.h"
#include "console/input/mouse.h"
#include "console/text/translation.h"

#ifndef KORVALIS_VERSION
// Without a version from the build, program_version returns "0".
#define KORVALIS_VERSION "0"
#endif

namespace console {

const char* program_version() { return KORVALIS_VERSION; }

namespace {

std::string help_text(const ProgramDescription& program) {
    std::string text = format_text(_("Usage: %s [OPTION]... [FOLDER]\n"), program.name);
    text += "\n";
    text += _(program.summary);
    text += "\n\n";
    text += _("Options:\n");
    // A null or empty options_help adds no lines.
    if (program.options_help && *program.options_help) text += _(program.options_help);
    // Both full-screen programs take it (handle_start_arguments adds it).
    text += _("  --no-mouse       leave the mouse to the terminal\n");
    text += _("  -h, --help       show this help and exit\n"
              "  -V, --version    show the version and exit\n"
              "  --               end of the options: what follows is the FOLDER\n");
    text += "\n";
    text += _(program.details);
    return text;
}

// Returns -1 once the process is in the folder, else the exit status: 1 when stat or chdir fails,
// printed with the system's message, or report_usage_error's status when the path is not a folder.
int enter_folder(const ProgramDescription& program, const char* folder) {
    struct stat info;
    if (stat(folder, &info) != 0) {
        print_message(program.name, std::string(folder) + ": " + std::strerror(errno));
        return 1;
    }
    if (!S_ISDIR(info.st_mode))
        return report_usage_error(program.name, format_text(_("%s: not a folder"), folder));
    if (chdir(folder) != 0) {
        print_message(program.name, std::string(folder) + ": " + std::strerror(errno));
        return 1;
    }
    return -1;
}

}  // namespace

int handle_start_arguments(int argc, const char* const* argv, const ProgramDescription& program,
                           CommandLine* given) {
    // Translation starts before anything is printed, so help and errors come out through the
    // catalogue.
    start_translation();
    read_mouse_environment();
    CommandLineSyntax syntax{program.name, program.options, false};
    // Both full-screen programs can leave the mouse to the terminal.
    syntax.options.push_back(CommandOption{"no-mouse", 0, false});
    const CommandLine line = read_command_line(argc, argv, syntax);
    if (line.has("no-mouse")) leave_mouse_to_terminal(true);
    switch (line.action) {
        case CommandLine::help: return print_help(program.name, help_text(program));
        case CommandLine::version: return print_version(program.name);
        case CommandLine::usage_error: return report_usage_error(program.name, line.error);
        case CommandLine::run: break;
    }
    if (line.operands.size() > 1)
        return report_usage_error(program.name, _("only one folder may be given"));
    // *given is filled only for a run; help, version and usage errors return before it.
    if (given) *given = line;
    return line.operands.empty() ? -1 : enter_folder(program, line.operands[0].c_str());
}

int require_terminal(const char* program) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return -1;
    // Standard input is tested again to pick the message: a terminal on input means output is the
    // one missing.
    std::fprintf(stderr, "%s: %s\n", program,
                 isatty(STDIN_FILENO) ? _("standard output is not a terminal; the program draws a full screen")
                                      : _("standard input is not a terminal; the program reads keys from one"));
    return 1;
}

}  // namespace console

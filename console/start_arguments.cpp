#include "console/start_arguments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/mouse.h"

#ifndef KORVALIS_VERSION
#define KORVALIS_VERSION "0"
#endif

namespace console {

const char* program_version() { return KORVALIS_VERSION; }

namespace {

void print_usage(std::FILE* to, const ProgramDescription& program) {
    std::fprintf(to, "Usage: %s [FOLDER]\n       %s --help | --version\n",
                 program.name, program.name);
}

int usage_error(const ProgramDescription& program, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program.name, what.c_str());
    print_usage(stderr, program);
    return 2;
}

int enter_folder(const ProgramDescription& program, const char* folder) {
    struct stat info;
    if (stat(folder, &info) != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", program.name, folder, std::strerror(errno));
        return 1;
    }
    if (!S_ISDIR(info.st_mode))
        return usage_error(program, std::string(folder) + ": not a folder");
    if (chdir(folder) != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", program.name, folder, std::strerror(errno));
        return 1;
    }
    return -1;
}

}  // namespace

int handle_start_arguments(int argc, const char* const* argv,
                           const ProgramDescription& program) {
    const char* folder = nullptr;
    bool options_done = false;
    read_mouse_environment();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!options_done && arg == "--") {
            options_done = true;
        } else if (!options_done && (arg == "--help" || arg == "-h")) {
            print_usage(stdout, program);
            std::printf("\n%s\n\n%s", program.summary, program.details);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (!options_done && arg == "--no-mouse") {
            leave_mouse_to_terminal(true);
        } else if (!options_done && arg == "--version") {
            std::printf("%s %s\n", program.name, program_version());
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
            return usage_error(program, "unknown option: " + arg);
        } else if (folder) {
            return usage_error(program, "only one folder may be given");
        } else {
            folder = argv[i];
        }
    }
    return folder ? enter_folder(program, folder) : -1;
}

}  // namespace console

/*
 * Turns argv into a CommandLine by building a getopt_long table from the command's own options
 * plus help, version and, where offered, quiet, then sorting each code it returns into operands,
 * actions, the quiet flag or given options. Errors are only recorded during the scan, so a help or
 * version anywhere on the line still wins, and only the first error is kept. The print functions
 * write to standard output and turn a failed flush into status 1; report_usage_error writes to
 * standard error and returns 2.
 */
#include "console/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/text/message_text.h"
#include "console/start_arguments.h"
#include "console/text/translation.h"

namespace console {

bool CommandLine::has(const char* long_name) const {
    for (const GivenOption& o : options)
        if (o.name == long_name) return true;
    return false;
}

// Scans every entry without stopping at the first match, so the last one wins: "-o a -o b" gives
// "b".
std::string CommandLine::value(const char* long_name, const std::string& fallback) const {
    std::string found = fallback;
    for (const GivenOption& o : options)
        if (o.name == long_name) found = o.value;
    return found;
}

namespace {

// getopt_long's codes for options without a letter: above every byte.
constexpr int kLongOnly = 0x100;

// The result carries only the action and message: options and operands already read are dropped.
CommandLine failed(std::string message) {
    CommandLine line;
    line.action = CommandLine::usage_error;
    line.error = std::move(message);
    return line;
}

}  // namespace

CommandLine read_command_line(int argc, const char* const* argv, const CommandLineSyntax& syntax) {
    // The table getopt_long reads: the command's own options, then the
    // common ones, unless the command spells them itself.
    std::vector<CommandOption> all = syntax.options;
    all.push_back({"help", 'h', false});
    all.push_back({"version", 'V', false});
    if (syntax.quiet) all.push_back({"quiet", 'q', false});

    std::vector<option> table;
    std::string letters = "-:";  // operands in place (code 1); ':' for a missing value
    for (size_t i = 0; i < all.size(); ++i) {
        // A letter's byte value, else kLongOnly plus the index: the option at index 2 with no
        // letter gets 0x102. The unsigned char cast keeps letters above 127 from turning negative.
        const int code = all[i].short_name ? static_cast<unsigned char>(all[i].short_name)
                                           : kLongOnly + static_cast<int>(i);
        table.push_back({all[i].long_name, all[i].takes_value ? required_argument : no_argument, nullptr, code});
        if (all[i].short_name) {
            letters += all[i].short_name;
            if (all[i].takes_value) letters += ':';
        }
    }
    // The all-zero entry ends the table for getopt_long.
    table.push_back({nullptr, 0, nullptr, 0});
    // Recomputes each code the same way the table loop does, and returns the first match, so a
    // command's own option shadows a common one with the same letter.
    auto by_code = [&](int code) -> const CommandOption* {
        for (size_t i = 0; i < all.size(); ++i) {
            const int own = all[i].short_name ? static_cast<unsigned char>(all[i].short_name)
                                              : kLongOnly + static_cast<int>(i);
            if (own == code) return &all[i];
        }
        return nullptr;
    };

    // getopt_long reorders the array it is given; it gets a copy. Its state
    // is global: optind 0 starts it afresh, opterr 0 keeps its own messages
    // out (ours are one line and translated).
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
    // getopt_long expects argv[argc] to be null.
    args.push_back(nullptr);
    optind = 0;
    opterr = 0;

    CommandLine line;
    std::string first_error;
    int long_index = -1;
    while (true) {
        long_index = -1;
        const int code = getopt_long(argc, args.data(), letters.c_str(), table.data(), &long_index);
        if (code == -1) break;
        // Code 1 comes from the leading '-' in letters: an operand in its place among the options.
        if (code == 1) {
            line.operands.emplace_back(optarg);
            continue;
        }
        // The argument as typed, for the messages.
        const std::string typed = optind > 0 && optind <= argc ? args[optind - 1] : "";
        if (code == '?' || code == ':') {
            // Later errors are skipped, but scanning goes on so that a later --help still counts.
            if (!first_error.empty()) continue;
            const bool long_form = typed.rfind("--", 0) == 0;
            // Cuts off "=value", so "--help=x" is reported as "--help".
            const std::string long_name = typed.substr(0, typed.find('='));
            if (code == ':')
                first_error = format_text(_("option '%s' needs a value"),
                                          long_form ? long_name.c_str()
                                                    : (std::string("-") + static_cast<char>(optopt)).c_str());
            else if (long_form && optopt != 0)
                first_error = format_text(_("option '%s' takes no value"), long_name.c_str());
            else if (long_form)
                first_error = format_text(_("unknown option '%s'"), long_name.c_str());
            else
                first_error = format_text(_("unknown option '-%c'"), optopt);
            continue;
        }
        const CommandOption* known = by_code(code);
        // Codes the table does not hold are ignored.
        if (!known) continue;
        const std::string name = known->long_name;
        if (name == "help") {
            // Only the first help or version counts; a later one does not replace it.
            if (line.action == CommandLine::run) line.action = CommandLine::help;
        } else if (name == "version") {
            if (line.action == CommandLine::run) line.action = CommandLine::version;
        } else if (name == "quiet" && syntax.quiet) {
            line.quiet = true;
        } else {
            // Options that take no value are stored with an empty value.
            line.options.push_back({name, known->takes_value && optarg ? optarg : ""});
        }
    }
    // Whatever follows "--" is an operand; getopt_long stops there.
    for (int i = optind; i < argc; ++i) line.operands.emplace_back(args[i]);
    // Resets getopt's global state for the next caller.
    optind = 0;

    // Help or version is returned even when an error was recorded.
    if (line.action != CommandLine::run) return line;
    if (!first_error.empty()) return failed(first_error);
    return line;
}

namespace {

// A help or version that did not reach its reader is a failure.
int finish_stdout(const char* program) {
    // Checking ferror after the flush also catches failures of earlier buffered writes.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: %s: %s\n", program, _("cannot write to standard output"),
                 std::strerror(error ? error : EIO));
    return 1;
}

}  // namespace

int print_help(const char* program, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return finish_stdout(program);
}

int print_version(const char* program) {
    std::printf("%s %s\n", program, program_version());
    return finish_stdout(program);
}

int report_usage_error(const char* program, const std::string& message) {
    print_message(program, message);
    std::fprintf(stderr, _("Try '%s --help' for more information.\n"), program);
    return 2;
}

}  // namespace console

// Reading the arguments, with no side effects, so every usage error is a
// plain case of a table.
#include "korvalis_print/command_line.h"

#include <algorithm>
#include <cctype>

namespace korvalis_print {

const char* const usage_text =
    "Usage: korvalis-print [-o OUT] [-f pdf|text] [--paper a4|letter] [INPUT]\n"
    "Turns a printer stream (ESC/P, code page 437, as korvalis prints it) into\n"
    "a searchable PDF or UTF-8 text.\n"
    "\n"
    "  -o, --output OUT     write OUT ('-' for standard output, the default);\n"
    "                       when OUT exists, the next free name is taken\n"
    "                       (lista.pdf, lista-2.pdf, ...) and told on standard error\n"
    "  -f, --format FORMAT  pdf or text (default: from OUT's extension, .pdf or\n"
    "                       .txt; text on standard output)\n"
    "      --paper PAPER    a4 (default) or letter\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "INPUT is a file, or standard input when absent or '-'.\n"
    "For each list korvalis prints:  KORVALIS_PRINTER='|korvalis-print -o lista.pdf'\n"
    "Exit status: 0 done, 1 unreadable input or unwritable output, 2 usage error.\n";

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Request failed(std::string message) {
    Request r;
    r.action = Request::usage_error;
    r.error = std::move(message);
    return r;
}

}  // namespace

Request parse_command_line(const std::vector<std::string>& args) {
    Request r;
    std::string format, paper;
    bool have_input = false;
    bool options_done = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The option's value: "--name=value", "-xvalue" or the next argument.
        auto take_value = [&](std::string& into) -> bool {
            const size_t eq = arg.find('=');
            if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
                into = arg.substr(eq + 1);
                return true;
            }
            if (arg.rfind("--", 0) != 0 && arg.size() > 2) {
                into = arg.substr(2);
                return true;
            }
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        const std::string name = arg.substr(0, arg.find('='));
        if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_input) return failed("only one INPUT may be given");
            r.input = arg;
            have_input = true;
        } else if (arg == "--") {
            options_done = true;
        } else if (name == "-h" || name == "--help") {
            r.action = Request::help;
            return r;
        } else if (name == "-V" || name == "--version") {
            r.action = Request::version;
            return r;
        } else if (name == "--output" || arg.rfind("-o", 0) == 0) {
            if (!take_value(r.output) || r.output.empty()) return failed("-o needs a file name");
        } else if (name == "--format" || arg.rfind("-f", 0) == 0) {
            if (!take_value(format)) return failed("-f needs pdf or text");
        } else if (name == "--paper") {
            if (!take_value(paper)) return failed("--paper needs a4 or letter");
        } else {
            return failed("unknown option " + arg);
        }
    }

    if (format == "pdf") r.format = Format::pdf;
    else if (format == "text" || format == "txt") r.format = Format::text;
    else if (!format.empty()) return failed("unknown format " + format + " (pdf or text)");
    else if (r.output != "-") {
        const std::string out = lower(r.output);
        if (ends_with(out, ".pdf")) r.format = Format::pdf;
        else if (ends_with(out, ".txt")) r.format = Format::text;
        else return failed("cannot tell the format from " + r.output + "; give -f pdf or -f text");
    }

    if (paper.empty() || paper == "a4" || paper == "A4") r.paper = Paper::a4;
    else if (paper == "letter") r.paper = Paper::letter;
    else return failed("unknown paper " + paper + " (a4 or letter)");
    return r;
}

}  // namespace korvalis_print

// Reading the arguments, with no side effects, so every usage error is a
// plain case of a table.
#include "korvalis_print/command_line.h"

#include <algorithm>
#include <cctype>

#include "console/command_line.h"
#include "console/text/translation.h"

namespace korvalis_print {

// Built from three translatable blocks joined in order: usage and purpose, options, then INPUT and
// exit statuses.
std::string help_text() {
    std::string text = _("Usage: korvalis-print [OPTION]... [INPUT]\n"
                         "Turns a printer stream (ESC/P, code page 437, as korvalis prints it) into\n"
                         "a searchable PDF or UTF-8 text.\n"
                         "\n");
    text += _("  -o, --output=OUT     write OUT ('-' for standard output, the default);\n"
              "                       when OUT exists, the next free name is taken\n"
              "                       (lista.pdf, lista-2.pdf, ...) and told on standard error\n"
              "  -f, --format=FORMAT  pdf or text (default: from OUT's extension, .pdf or\n"
              "                       .txt; text on standard output)\n"
              "      --paper=PAPER    a4 (default) or letter\n"
              "      --force          replace OUT when it exists\n"
              "  -q, --quiet          do not tell which free name was taken\n"
              "  -h, --help           show this help and exit\n"
              "  -V, --version        show the version and exit\n"
              "  --                   end of the options: what follows is the INPUT\n"
              "\n");
    text += _("INPUT is a file, or standard input when absent or '-'.\n"
              "For each list korvalis prints:  KORVALIS_PRINTER='|korvalis-print -o lista.pdf'\n"
              "Exit status: 0 done, 1 unreadable input or unwritable output, 2 usage error.\n");
    return text;
}

namespace {

std::string lower(std::string s) {
    // Each char goes through unsigned char so that bytes above 127 do not reach tolower as
    // negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool ends_with(const std::string& s, const std::string& tail) {
    // The name must be strictly longer than the tail, so ".pdf" alone is not taken as a PDF name
    // while "a.pdf" is.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Request failed(std::string message) {
    Request r;
    r.action = Request::usage_error;
    r.error = std::move(message);
    return r;
}

}  // namespace

// A program name is put first because read_command_line reads argv in the usual way; the pointers
// stay valid only while `args` lives, which covers this call.
Request parse_command_line(const std::vector<std::string>& args) {
    const console::CommandLineSyntax syntax{
        "korvalis-print",
        {{"output", 'o', true}, {"format", 'f', true}, {"paper", 0, true}, {"force", 0, false}},
        true};
    std::vector<const char*> argv{"korvalis-print"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    const console::CommandLine line =
        console::read_command_line(static_cast<int>(argv.size()), argv.data(), syntax);

    Request r;
    // Help and version return at once, and nothing else on the line is checked.
    switch (line.action) {
        case console::CommandLine::help: r.action = Request::help; return r;
        case console::CommandLine::version: r.action = Request::version; return r;
        case console::CommandLine::usage_error: return failed(line.error);
        case console::CommandLine::run: break;
    }
    if (line.operands.size() > 1) return failed(_("only one INPUT may be given"));
    if (!line.operands.empty()) r.input = line.operands[0];
    if (line.has("output")) {
        r.output = line.value("output");
        // An option given with an empty value, such as "--output=", is refused rather than taken
        // as standard output.
        if (r.output.empty()) return failed(_("-o needs a file name"));
    }
    r.force = line.has("force");
    r.quiet = line.quiet;
    const std::string format = line.value("format");
    const std::string paper = line.value("paper");

    // An explicit format wins, with "txt" accepted as "text"; a given but empty one is refused.
    // Otherwise OUT's extension decides, case-blind: "Lista.TXT" gives text and "lista" is
    // refused. With OUT '-', r.format stays as Request sets it.
    if (format == "pdf") r.format = Format::pdf;
    else if (format == "text" || format == "txt") r.format = Format::text;
    else if (!format.empty() || line.has("format"))
        return failed(console::format_text(_("unknown format '%s' (pdf or text)"), format.c_str()));
    else if (r.output != "-") {
        const std::string out = lower(r.output);
        if (ends_with(out, ".pdf")) r.format = Format::pdf;
        else if (ends_with(out, ".txt")) r.format = Format::text;
        else
            return failed(console::format_text(_("cannot tell the format from %s; give -f pdf or -f text"),
                                               r.output.c_str()));
    }

    // Absent means a4; an empty value is refused like any unknown one, and only "a4", "A4" and
    // lowercase "letter" are accepted.
    if (paper.empty() && !line.has("paper")) r.paper = Paper::a4;
    else if (paper == "a4" || paper == "A4") r.paper = Paper::a4;
    else if (paper == "letter") r.paper = Paper::letter;
    else return failed(console::format_text(_("unknown paper '%s' (a4 or letter)"), paper.c_str()));
    return r;
}

}  // namespace korvalis_print

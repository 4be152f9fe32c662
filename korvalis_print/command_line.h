// korvalis-print's arguments:
//   korvalis-print [-o OUT] [-f pdf|text] [--paper a4|letter] [--force] [-q] [INPUT]
#pragma once
#include <string>
#include <vector>

#include "korvalis_print/page_pdf.h"

namespace korvalis_print {

enum class Format { pdf, text };

struct Request {
    enum Action { convert, help, version, usage_error } action = convert;
    std::string error;          // for usage_error: one line
    std::string input = "-";    // "-" is standard input
    std::string output = "-";   // "-" is standard output
    Format format = Format::text;
    Paper paper = Paper::a4;
    bool force = false;         // replace an existing OUT instead of taking the next free name
    bool quiet = false;         // no notice of the name taken
};

// The format is -f's, else OUT's extension (.pdf, .txt); standard output
// without -f gets text. Any other extension without -f is a usage error.
Request parse_command_line(const std::vector<std::string>& args);

// The text of --help, in the user's language.
std::string help_text();

}  // namespace korvalis_print

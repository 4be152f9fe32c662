// korvalis-print's arguments:
//   korvalis-print [-o OUT] [-f pdf|text] [--paper a4|letter] [INPUT]
#pragma once
#include <string>
#include <vector>

#include "korvalis_print/page_pdf.h"

namespace korvalis_print {

enum class Format { pdf, text };

struct Request {
    enum Action { convert, help, version, usage_error } action = convert;
    std::string error;          // for usage_error
    std::string input = "-";    // "-" is standard input
    std::string output = "-";   // "-" is standard output
    Format format = Format::text;
    Paper paper = Paper::a4;
};

// The format is -f's, else OUT's extension (.pdf, .txt); standard output
// without -f gets text. Any other extension without -f is a usage error.
Request parse_command_line(const std::vector<std::string>& args);

extern const char* const usage_text;

}  // namespace korvalis_print

// korvalis-print: the byte stream korvalis sends to its printer, as a
// searchable PDF or as UTF-8 text.
#include <cstdio>
#include <string>
#include <vector>

#include "console/start_arguments.h"
#include "korvalis_print/command_line.h"
#include "korvalis_print/output_file.h"
#include "korvalis_print/page_pdf.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "korvalis-print: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvalis_print;
    const Request request = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.action) {
        case Request::help: std::fputs(usage_text, stdout); return 0;
        case Request::version: std::printf("korvalis-print %s\n", console::program_version()); return 0;
        case Request::usage_error:
            std::fprintf(stderr, "korvalis-print: %s\n%s", request.error.c_str(), usage_text);
            return 2;
        case Request::convert: break;
    }

    std::string input;
    const std::string read_error = read_input(request.input, input);
    if (!read_error.empty())
        return fail("cannot read " + (request.input == "-" ? std::string("standard input") : request.input) +
                    ": " + read_error);

    const std::vector<Page> pages = interpret(input);
    std::string result;
    if (request.format == Format::pdf) {
        std::string warning;
        const std::string error = write_pdf(
            pages, request.paper,
            [&](const unsigned char* data, unsigned size) {
                result.append(reinterpret_cast<const char*>(data), size);
                return true;
            },
            warning);
        if (!warning.empty()) std::fprintf(stderr, "korvalis-print: %s\n", warning.c_str());
        if (!error.empty()) return fail("cannot make the PDF: " + error);
    } else {
        result = pages_text(pages);
    }

    std::string written;
    const std::string write_error = write_output(request.output, result, written);
    if (!write_error.empty())
        return fail("cannot write " + (written.empty() || written == "-" ? request.output : written) + ": " +
                    write_error);
    if (written != request.output)
        std::fprintf(stderr, "korvalis-print: %s exists; written to %s\n", request.output.c_str(),
                     written.c_str());
    return 0;
}

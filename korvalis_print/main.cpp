// korvalis-print: the byte stream korvalis sends to its printer, as a
// searchable PDF or as UTF-8 text. The stream is read piece by piece and
// each page written out as it completes, so that a stream of any length
// takes the memory of one page.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/text/message_text.h"
#include "console/text/translation.h"
#include "korvalis_print/command_line.h"
#include "korvalis_print/output_file.h"
#include "korvalis_print/page_pdf.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"

namespace {

constexpr const char* kName = "korvalis-print";

// No list korvalis prints comes near this (5000 rows are under 100 pages);
// a stream past it is a runaway (a loop of form feeds), and its PDF would
// grow by gigabytes and its page index by hundreds of megabytes.
constexpr long kMostPages = 100000;

int fail(const std::string& message) {
    console::print_message(kName, message);
    return 1;
}

std::string shown_name(const std::string& path) { return path == "-" ? _("standard output") : path; }

int convert(const korvalis_print::Request& request) {
    using namespace korvalis_print;
    InputFile in;
    const std::string input_name = request.input == "-" ? _("standard input") : request.input;
    std::string error = open_input(in, request.input);
    if (!error.empty())
        return fail(console::format_text(_("cannot read %s: %s"), input_name.c_str(), error.c_str()));

    OutputFile out;
    error = open_output(out, request.output);
    if (!error.empty()) {
        close_input(in);
        return fail(console::format_text(_("cannot write %s: %s"), request.output.c_str(), error.c_str()));
    }
    if (request.format == Format::pdf && output_is_terminal(out)) {
        abandon_output(out);
        close_input(in);
        return fail(console::format_text(
            _("%s is a terminal: a PDF is not written to one; give -o FILE or redirect the output"),
            shown_name(request.output).c_str()));
    }

    std::string read_error;
    const StreamSource source = [&](std::string_view& piece) {
        read_error = read_input(in, piece);
        return read_error.empty() && !piece.empty();
    };
    // Why the output cannot be made, other than a failed write (which the
    // output itself keeps, with the system's reason).
    std::string make_error;
    long pages = 0;
    // Each page counted on its way to the output; past the limit the
    // interpreting stops and nothing is written.
    const auto within_limit = [&](const PageSink& sink) -> PageSink {
        return [&pages, sink, &make_error](const Page& page) {
            if (++pages > kMostPages) {
                make_error = console::format_text(_("the stream makes more than %ld pages, more than any list; "
                                                    "nothing written"),
                                                  kMostPages);
                return false;
            }
            return sink(page);
        };
    };
    try {
        if (request.format == Format::pdf) {
            PdfPages pdf(request.paper, [&](const unsigned char* data, unsigned size) {
                return append_output(out, std::string_view(reinterpret_cast<const char*>(data), size));
            });
            std::string warning;
            make_error = pdf.start(warning);
            if (!warning.empty()) console::print_message(kName, warning);
            if (make_error.empty()) {
                interpret_stream(source, within_limit([&](const Page& page) { return pdf.add(page); }));
                const std::string end = make_error.empty() ? pdf.finish() : std::string();
                if (!end.empty() && !out.error) make_error = end;
            }
        } else {
            std::string text;
            interpret_stream(source, within_limit([&](const Page& page) {
                text.clear();
                append_page_text(text, page);
                return append_output(out, text);
            }));
        }
    } catch (const std::bad_alloc&) {
        make_error = _("out of memory");
    }
    close_input(in);

    if (!read_error.empty() || !make_error.empty()) {
        abandon_output(out);
        if (!read_error.empty())
            return fail(console::format_text(_("cannot read %s: %s"), input_name.c_str(), read_error.c_str()));
        return fail(console::format_text(_("cannot make the output: %s"), make_error.c_str()));
    }
    std::string written;
    error = finish_output(out, request.force, written);
    if (!error.empty())
        return fail(console::format_text(_("cannot write %s: %s"), shown_name(written).c_str(), error.c_str()));
    if (written != request.output && !request.quiet)
        std::fprintf(stderr, _("%s: %s exists; written to %s\n"), kName,
                     console::printable_text(request.output).c_str(), console::printable_text(written).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvalis_print;
    console::start_translation();
    const Request request = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.action) {
        case Request::help: return console::print_help(kName, help_text());
        case Request::version: return console::print_version(kName);
        case Request::usage_error: return console::report_usage_error(kName, request.error);
        case Request::convert: break;
    }
    remove_temporary_on_signals();
    try {
        return convert(request);
    } catch (const std::bad_alloc&) {
        // Before the output was opened (within it, convert says so itself).
        return fail(_("out of memory"));
    }
}

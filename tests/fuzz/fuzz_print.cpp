// korvalis-print's interpreter of the printer stream from any bytes. The
// pages it makes keep to the form: every printed line on it, in ascending
// order, every run moving to the right; a control sequence never claims
// more bytes than the stream holds; the text output of the pages is valid
// UTF-8. A stream cut anywhere interprets too (it ends at the last whole
// character).
//
// Input: a byte giving the form length (1-128 lines), then the stream.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/text/glyphs.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"
#include "fuzz_check.h"

namespace {

void check_pages(const std::vector<korvalis_print::Page>& pages, size_t stream_size) {
    FUZZ_CHECK(pages.size() <= stream_size + 1, "more pages than bytes");
    for (const korvalis_print::Page& page : pages) {
        FUZZ_CHECK(page.form_lines >= 1, "a form without lines");
        int previous = -1;
        for (const korvalis_print::Line& line : page.lines) {
            FUZZ_CHECK(line.row > previous, "lines out of order");
            FUZZ_CHECK(line.row >= 0 && line.row < page.form_lines, "a line printed off the form");
            previous = line.row;
            for (const korvalis_print::Run& run : line.runs)
                FUZZ_CHECK(run.advance > 0, "a run that does not move to the right");
        }
    }
    std::string text = korvalis_print::pages_text(pages);
    for (size_t i = 0; i < text.size();) {
        char32_t ch = 0;
        size_t length = console::decode_utf8(text, i, ch);
        FUZZ_CHECK(length > 0, "the text output is not UTF-8");
        i += length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    korvalis_print::InterpretOptions options;
    options.form_lines = 1 + data[0] % 128;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

    for (size_t i = 0; i < stream.size(); ++i)
        if (stream[i] == '\x1b')
            FUZZ_CHECK(korvalis_print::escape_length(stream.substr(i)) <= stream.size() - i,
                       "a control sequence longer than the stream");

    check_pages(korvalis_print::interpret(stream, options), stream.size());
    // The same stream cut in the middle.
    std::string_view half = stream.substr(0, stream.size() / 2);
    check_pages(korvalis_print::interpret(half, options), half.size());
    return 0;
}

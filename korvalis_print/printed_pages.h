// What a dot-matrix printer put on paper, as korvalis-print sees it: pages
// of lines, each line a list of styled runs of characters standing at a
// horizontal position. Both outputs (PDF and text) are drawn from this.
//
// Positions are in 1/120 inch from the left margin, the printer's own
// horizontal unit: a 10-pitch character is 12 units wide, condensed 7,
// 12-pitch 10, 15-pitch 8, double width twice its pitch. Lines are counted
// from the top of the form, six to the inch.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvalis_print {

constexpr int units_per_inch = 120;
constexpr int pica_advance = 12;     // 10 characters to the inch
constexpr int lines_per_inch = 6;
constexpr int form_width = 960;      // 8 inches: 80 columns of 10 pitch
constexpr int default_form_lines = 66;  // an 11-inch form at 6 lines an inch

enum class Script : uint8_t { none, super, sub };

struct Style {
    bool emphasised = false;
    bool double_strike = false;
    bool italic = false;
    bool underline = false;
    bool overline = false;
    bool double_height = false;
    bool nlq = false;           // near-letter quality: the same glyphs here
    bool proportional = false;  // the font is monospaced: 10 pitch
    Script script = Script::none;

    bool operator==(const Style& o) const {
        return emphasised == o.emphasised && double_strike == o.double_strike &&
               italic == o.italic && underline == o.underline && overline == o.overline &&
               double_height == o.double_height && nlq == o.nlq &&
               proportional == o.proportional && script == o.script;
    }
    bool operator!=(const Style& o) const { return !(*this == o); }
};

// Characters printed one after the other, each `advance` units wide.
struct Run {
    int x = 0;
    int advance = pica_advance;
    Style style;
    std::u32string text;

    int end() const { return x + advance * static_cast<int>(text.size()); }
};

struct Line {
    int row = 0;  // 0 is the top line of the form
    std::vector<Run> runs;  // in the order printed; a run may overprint another
};

struct Page {
    int form_lines = default_form_lines;
    std::vector<Line> lines;  // rows ascending; rows without print are absent
    bool ejected = false;     // ended by a form feed or the end of the form
};

struct InterpretOptions {
    int form_lines = default_form_lines;
};

// The pages a printer speaking ESC/P makes of a byte stream, characters in
// code page 437 (with the programs' Hungarian letters at 143, 147, 150).
// A pure function: no files, no fonts. A stream cut off inside a control
// sequence ends at the last whole character; a last page that got no print
// is left out.
std::vector<Page> interpret(std::string_view bytes, const InterpretOptions& options = {});

// Takes each page as it completes; false stops the interpreting.
using PageSink = std::function<bool(const Page& page)>;
// Gives the next piece of the stream: true with a piece (it may be empty),
// false at the end of the stream.
using StreamSource = std::function<bool(std::string_view& piece)>;

// The same pages from a stream read piece by piece, each handed to `sink`
// as soon as it is complete, so that only one page is held however long
// the stream is. Returns false when the sink stopped it.
bool interpret_stream(const StreamSource& source, const PageSink& sink, const InterpretOptions& options = {});

// The length of the control sequence that starts with ESC at bytes[0] (ESC
// and its command byte included, and any data it carries), or 0 when the
// stream ends before the sequence does.
size_t escape_length(std::string_view bytes);

}  // namespace korvalis_print

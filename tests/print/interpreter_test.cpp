// The printer interpreter: byte streams and the pages they give, one case
// per code of korvalis's printer table, overprinting, the Swedish set,
// sequences cut off or unknown, the end of the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "korvalis/model/printer_codes.h"
#include "korvalis_print/printed_pages.h"

namespace {

using namespace korvalis_print;

// A page as a short text: "{row:x/advance+FLAGS'text',... row:...}" and
// "FF" after a page that was ejected. Flags: E emphasised, G double strike,
// I italic, U underline, O overline, H double height, Q near-letter quality,
// P proportional, ^ superscript, _ subscript.
std::string flags(const Style& s) {
    std::string f;
    if (s.emphasised) f += 'E';
    if (s.double_strike) f += 'G';
    if (s.italic) f += 'I';
    if (s.underline) f += 'U';
    if (s.overline) f += 'O';
    if (s.double_height) f += 'H';
    if (s.nlq) f += 'Q';
    if (s.proportional) f += 'P';
    if (s.script == Script::super) f += '^';
    if (s.script == Script::sub) f += '_';
    return f.empty() ? f : "+" + f;
}

std::string describe(const std::vector<Page>& pages) {
    std::string out;
    for (const Page& page : pages) {
        out += "{";
        for (size_t l = 0; l < page.lines.size(); ++l) {
            const Line& line = page.lines[l];
            if (l > 0) out += " ";
            out += std::to_string(line.row) + ":";
            for (size_t r = 0; r < line.runs.size(); ++r) {
                const Run& run = line.runs[r];
                if (r > 0) out += ",";
                out += std::to_string(run.x) + "/" + std::to_string(run.advance) + flags(run.style) + "'";
                for (char32_t ch : run.text) console::append_utf8(out, ch);
                out += "'";
            }
        }
        out += "}";
        if (page.ejected) out += "FF";
    }
    return out;
}

std::string code(uint8_t c) { return std::string(PrinterCodes[c].view()); }
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}

struct Case {
    const char* name;
    std::string stream;
    std::string pages;
};

void run_table(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(interpret(c.stream)), c.pages);
    }
}

TEST(PrinterInterpreter, EveryCodeOfTheTable) {
    run_table({
        {"0 initialise ends every style", code(11) + code(18) + code(5) + "A" + code(0) + "B",
         "{0:0/7+EU'A',7/12'B'}"},
        {"1, 2 near-letter quality", code(1) + "A" + code(2) + "B", "{0:0/12+Q'A',12/12'B'}"},
        {"3, 4 proportional, on the 10-pitch grid", code(3) + "A" + code(4) + "B",
         "{0:0/12+P'A',12/12'B'}"},
        {"5, 6 condensed", code(5) + "AB" + code(6) + "C", "{0:0/7'AB',14/12'C'}"},
        {"7, 8 double width", code(7) + "AB" + code(8) + "C", "{0:0/24'AB',48/12'C'}"},
        {"9, 10 double height", code(9) + "A" + code(10) + "B", "{0:0/12+H'A',12/12'B'}"},
        {"11, 12 emphasised", code(11) + "A" + code(12) + "B", "{0:0/12+E'A',12/12'B'}"},
        {"13, 14 double strike", code(13) + "A" + code(14) + "B", "{0:0/12+G'A',12/12'B'}"},
        {"15, 16, 17 super- and subscript", code(15) + "A" + code(16) + "B" + code(17) + "C",
         "{0:0/12+^'A',12/12+_'B',24/12'C'}"},
        {"18, 19 underline", code(18) + "A B" + code(19) + "C", "{0:0/12+U'A B',36/12'C'}"},
        {"20, 21 overline", code(20) + "A" + code(21) + "B", "{0:0/12+O'A',12/12'B'}"},
        {"22, 23 the pair: italic", code(22) + "A" + code(23) + "B", "{0:0/12+I'A',12/12'B'}"},
        {"24 form feed ends the page", "A" + code(24) + "B", "{0:0/12'A'}FF{0:0/12'B'}"},
        {"25 carriage return prints over the line", "AB" + code(25) + "_", "{0:0/12'AB',0/12'_'}"},
        {"26 line feed", "A" + code(25) + code(26) + "B", "{0:0/12'A' 1:0/12'B'}"},
        {"27 Swedish set", code(27) + "#$@[\\]^`{|}~" + code(0) + "[",
         "{0:0/12'#¤ÉÄÖÅÜéäöåü['}"},
    });
}

TEST(PrinterInterpreter, LinesPagesAndCharacters) {
    run_table({
        {"the code page with the Hungarian letters and the separator",
         bytes({143, 147, 150, 179, 0x81, 0xA0}), "{0:0/12'Áőű│üá'}"},
        {"a line feed alone returns to the margin too", "AB\nC", "{0:0/12'AB' 1:0/12'C'}"},
        {"empty lines leave no line behind", "A\r\n\r\n\r\nB", "{0:0/12'A' 3:0/12'B'}"},
        {"backspace prints over the character before", "A\b_", "{0:0/12'A',0/12'_'}"},
        {"tab to the next of every eighth column", "A\tB", "{0:0/12'A',96/12'B'}"},
        {"tab stops set by ESC D", "\x1B" "D" + bytes({3, 10, 0}) + "\tA\tB",
         "{0:36/12'A',120/12'B'}"},
        {"an 81st character goes to the next line", std::string(81, 'x'),
         "{0:0/12'" + std::string(80, 'x') + "' 1:0/12'x'}"},
        {"controls without a meaning print nothing", bytes({'A', 0, 7, 0x7F, 0x11, 0x13, 'B'}),
         "{0:0/12'AB'}"},
        {"CAN drops the line", "AB\x18" "C", "{0:0/12'C'}"},
        {"SO widens to the end of the line", "\x0E" "A\r\nB", "{0:0/24'A' 1:0/12'B'}"},
        {"two form feeds give a blank page", "A\f\fB", "{0:0/12'A'}FF{}FF{0:0/12'B'}"},
        {"a last page without print is left out", "A\f\r\n", "{0:0/12'A'}FF"},
        {"nothing gives no page", "", ""},
        {"ESC ! selects several styles", "\x1B!" + bytes({0x88}) + "A", "{0:0/12+EU'A'}"},
        {"ESC 4 and ESC 5 are italic as well", "\x1B" "4A\x1B" "5B", "{0:0/12+I'A',12/12'B'}"},
        {"12 and 15 pitch", "\x1BMA\x1BgB\x1BPC", "{0:0/10'A',10/8'B',18/12'C'}"},
    });
}

TEST(PrinterInterpreter, TheFormEndsAPage) {
    std::string stream = "A";
    for (int i = 0; i < default_form_lines; ++i) stream += "\r\n";
    stream += "B\f";
    EXPECT_EQ(describe(interpret(stream)), "{0:0/12'A'}FF{0:0/12'B'}FF");
    // ESC C sets the form's length in lines, ESC C NUL in inches.
    EXPECT_EQ(describe(interpret("\x1B" "C" + bytes({2}) + "A\r\nB\r\nC")), "{0:0/12'A' 1:0/12'B'}FF{0:0/12'C'}");
    const std::vector<Page> inches = interpret("\x1B" "C" + bytes({0, 12}) + "A");
    ASSERT_EQ(inches.size(), 1u);
    EXPECT_EQ(inches[0].form_lines, 72);
    // ESC @ gives the page in progress the default form back, so the lines
    // after it still stand on the form (a fuzzed stream found this).
    std::string reset = "\x1B" "C" + bytes({2}) + "A\x1B@";
    for (int i = 0; i < 5; ++i) reset += "\r\nB";
    const std::vector<Page> after_reset = interpret(reset);
    ASSERT_EQ(after_reset.size(), 1u);
    EXPECT_EQ(after_reset[0].form_lines, default_form_lines);
    EXPECT_EQ(after_reset[0].lines.back().row, 5);
}

TEST(PrinterInterpreter, UnknownSequencesAreSkippedWhole) {
    run_table({
        {"an unknown command byte", "\x1Bz" "A", "{0:0/12'A'}"},
        {"line spacing and its parameter", "\x1B" "3" + bytes({'X'}) + "A", "{0:0/12'A'}"},
        {"ESC ( with its length", "\x1B(U" + bytes({1, 0, 'X'}) + "A", "{0:0/12'A'}"},
        {"bit image, one byte a column", "\x1B*" + bytes({0, 3, 0}) + "XYZ" + "A", "{0:0/12'A'}"},
        {"bit image, three bytes a column", "\x1B*" + bytes({39, 2, 0}) + "XYZXYZ" + "A",
         "{0:0/12'A'}"},
        {"ESC K graphics", "\x1BK" + bytes({2, 0}) + "XY" + "A", "{0:0/12'A'}"},
        {"horizontal move", "\x1B$" + bytes({'X', 'Y'}) + "A", "{0:0/12'A'}"},
        {"user characters", "\x1B&" + bytes({0, 'a', 'a', 0, 1, 0}) + "XYZ" + "A", "{0:0/12'A'}"},
        {"run-length raster", "\x1B." + bytes({1, 10, 10, 1, 16, 0}) + bytes({0xFF, 'X'}) + "A",
         "{0:0/12'A'}"},
        {"ESC ESC: the second starts its own", "\x1B\x1B" "E" "A", "{0:0/12+E'A'}"},
    });
}

TEST(PrinterInterpreter, AStreamCutInsideASequenceEndsCleanly) {
    const std::string cuts[] = {
        "A\x1B",                              // ESC alone
        "A" + code(7).substr(0, 2),           // ESC W without its parameter
        "A\x1B*" + bytes({0, 9, 0}) + "XY",   // graphics data missing
        "A\x1B" "D" + bytes({8, 16}),         // tab list without its NUL
        "A\x1B(" + bytes({'U', 5, 0}),        // ESC ( without its data
    };
    for (const std::string& s : cuts) {
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_EQ(describe(interpret(s)), "{0:0/12'A'}");
    }
}

TEST(PrinterInterpreter, EscapeLengths) {
    struct LengthCase {
        std::string bytes;
        size_t length;
    } cases[] = {
        {code(0), 2},      {code(1), 3},  {code(27), 3}, {code(22), 2},
        {"\x1B" "C" + bytes({0, 11}), 4}, {"\x1B" "C" + bytes({60}), 3},
        {"\x1B" "D" + bytes({8, 16, 0, 'A'}), 5}, {"\x1B" "W", 0},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(escape_length(c.bytes), c.length);
    }
}

// Once the sink refuses a page (a page limit, a failed write) the stream is
// read no further: its rest would otherwise pile up, a cut-off sequence
// waiting for more, as long as the stream lasts.
TEST(PrinterInterpreter, ARefusedPageEndsTheReading) {
    size_t pieces = 0;
    const StreamSource source = [&](std::string_view& piece) {
        if (++pieces > 1000) return false;
        piece = "\f\x1B";  // a page, then a sequence cut off by the piece's end
        return true;
    };
    EXPECT_FALSE(interpret_stream(source, [](const Page&) { return false; }));
    EXPECT_LE(pieces, 2u);
}

}  // namespace

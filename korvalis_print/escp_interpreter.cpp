// The printer: ESC/P bytes to pages of styled runs. It acts on every code
// korvalis's printer table holds (and on the few ESC/P commands of the same
// kind a stream from elsewhere commonly carries: pitch, italic, master
// select, page length, tabs); every other sequence is skipped whole.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/text/glyphs.h"
#include "korvalis/model/printer_codes.h"
#include "korvalis_print/printed_pages.h"

namespace korvalis_print {
namespace {

constexpr uint8_t esc = 0x1B;

// Characters struck on one line before further strikes leave no more ink:
// four times over the widest line.
constexpr size_t max_line_strikes = 4 * 160;


// International character set 5: the Swedish letters in place of twelve
// ASCII characters.
constexpr std::array<std::pair<uint8_t, char32_t>, 12> swedish = {{
    {0x23, U'#'}, {0x24, U'\u00a4'}, {0x40, U'\u00c9'}, {0x5B, U'\u00c4'},
    {0x5C, U'\u00d6'}, {0x5D, U'\u00c5'}, {0x5E, U'\u00dc'}, {0x60, U'\u00e9'},
    {0x7B, U'\u00e4'}, {0x7C, U'\u00f6'}, {0x7D, U'\u00e5'}, {0x7E, U'\u00fc'},
}};
constexpr uint8_t set_usa = 0, set_sweden = 5;

enum class Pitch : uint8_t { pica, elite, fifteen };

// The code of korvalis's table whose bytes start the stream, or -1.
int table_code(std::string_view b) {
    for (int code = 0; code < printer_code_count; ++code) {
        const std::string_view seq = PrinterCodes[code].view();
        if (b.substr(0, seq.size()) == seq) return code;
    }
    return -1;
}

bool on(uint8_t n) { return (n & 1) != 0; }

class Printer {
public:
    Printer(const InterpretOptions& options, const PageSink& sink) : options_(options), sink_(sink) {
        initialise();
        page_.form_lines = form_lines_;
    }

    // Takes as much of b as holds whole characters and control sequences
    // and returns how much that is: a sequence cut off at the end of b
    // waits for the rest of the stream. Stops early once the page sink has
    // refused a page.
    size_t feed(std::string_view b) {
        size_t i = 0;
        while (i < b.size() && !stopped_) {
            const uint8_t c = static_cast<uint8_t>(b[i]);
            if (c == esc) {
                const size_t len = escape_length(b.substr(i));
                if (len == 0) break;  // the rest of the sequence is still to come
                escape(b.substr(i, len));
                i += len;
                continue;
            }
            if (printable(c)) {  // a stretch of text goes in at once
                size_t end = i + 1;
                while (end < b.size() && printable(static_cast<uint8_t>(b[end]))) ++end;
                print(b.substr(i, end - i));
                i = end;
                continue;
            }
            control(c);
            ++i;
        }
        return i;
    }

    // The end of the stream: the page in progress goes out if it got print.
    bool finish() {
        if (!stopped_ && !page_.lines.empty()) hand_over();
        return !stopped_;
    }
    bool stopped() const { return stopped_; }

private:
    void initialise() {
        style_ = Style{};
        pitch_ = Pitch::pica;
        condensed_ = false;
        double_width_ = false;
        one_line_wide_ = false;
        set_char_set(set_usa);
        // The default form applies to the page in progress too, as any
        // change of the form's length does.
        set_form_lines(options_.form_lines);
        tabs_.clear();
        for (int t = 8 * pica_advance; t < form_width; t += 8 * pica_advance) tabs_.push_back(t);
    }

    int advance() const {
        int a = pitch_ == Pitch::elite ? 10 : pitch_ == Pitch::fifteen ? 8 : pica_advance;
        if (condensed_ && pitch_ == Pitch::pica) a = 7;   // 17.1 characters an inch
        if (condensed_ && pitch_ == Pitch::elite) a = 6;  // 20 an inch
        if (double_width_ || one_line_wide_) a *= 2;
        return a;
    }

    static bool printable(uint8_t c) { return c >= 0x20 && c != 0x7F; }

    void set_char_set(uint8_t set) {
        char_set_ = set;
        for (int c = 0; c < 256; ++c) glyphs_[c] = console::cp437_to_unicode(static_cast<uint8_t>(c));
        if (set == set_sweden)
            for (const auto& [code, ch] : swedish) glyphs_[code] = ch;
    }

    void control(uint8_t c) {
        switch (c) {
            case 0x0D: x_ = 0; return;                       // CR
            case 0x0A: case 0x0B: line_feed(); return;       // LF, VT
            case 0x0C: form_feed(); return;                  // FF
            case 0x0F: condensed_ = true; return;            // SI
            case 0x12: condensed_ = false; return;           // DC2
            case 0x0E: one_line_wide_ = true; return;        // SO
            case 0x14: one_line_wide_ = false; return;       // DC4
            case 0x08: x_ = std::max(0, x_ - advance()); return;  // BS
            case 0x09: tab(); return;                        // HT
            case 0x18: cancel_line(); return;                // CAN
            default: return;  // other controls print nothing
        }
    }

    // Printable bytes, as far as the line takes them; the printer wraps a
    // full line and goes on on the next.
    void print(std::string_view text) {
        const int a = advance();
        while (!text.empty() && !stopped_) {
            if (x_ + a > form_width) line_feed();
            const size_t room = static_cast<size_t>((form_width - x_) / a);
            const size_t take = std::min(text.size(), room);
            // Striking the same line again and again (CR, BS) adds no new
            // cells: past a bound the strikes leave no more ink, so that a
            // page's size stays bounded whatever the stream.
            current_line();  // a new line starts its count afresh
            if (line_strikes_ + take <= max_line_strikes) {
                Run& run = run_at_position(a);
                for (size_t k = 0; k < take; ++k) run.text.push_back(glyphs_[static_cast<uint8_t>(text[k])]);
                line_strikes_ += take;
            }
            x_ += a * static_cast<int>(take);
            text.remove_prefix(take);
        }
    }

    // The run that goes on at the print position in the current style, or a
    // new one.
    Run& run_at_position(int a) {
        Line& line = current_line();
        if (!line.runs.empty()) {
            Run& last = line.runs.back();
            if (last.style == style_ && last.advance == a && last.end() == x_) return last;
        }
        line.runs.push_back(Run{x_, a, style_, {}});
        return line.runs.back();
    }

    Line& current_line() {
        if (page_.lines.empty() || page_.lines.back().row != row_) {
            page_.lines.push_back(Line{row_, {}});
            line_strikes_ = 0;
        }
        return page_.lines.back();
    }

    void line_feed() {
        x_ = 0;
        one_line_wide_ = false;
        if (++row_ >= form_lines_) end_page();
    }
    void form_feed() {
        x_ = 0;
        one_line_wide_ = false;
        end_page();
    }
    void end_page() {
        page_.ejected = true;
        hand_over();
        row_ = 0;
    }
    // The page goes to the sink and is forgotten here: one page at a time
    // is all the interpreter holds.
    void hand_over() {
        if (!stopped_ && !sink_(page_)) stopped_ = true;
        page_ = Page{};
        page_.form_lines = form_lines_;
        line_strikes_ = 0;
    }
    void tab() {
        for (int t : tabs_)
            if (t > x_) {
                x_ = std::min(t, form_width);
                return;
            }
    }
    void cancel_line() {
        if (!page_.lines.empty() && page_.lines.back().row == row_) page_.lines.pop_back();
        line_strikes_ = 0;
        x_ = 0;
    }
    void set_form_lines(int lines) {
        if (lines < 1 || lines > 127) return;
        form_lines_ = lines;
        // A form shorter than what this page has printed already: the page
        // ends with what it holds, and the new form starts here.
        if (!page_.lines.empty() && page_.lines.back().row >= lines) {
            end_page();
            return;
        }
        page_.form_lines = lines;
        row_ = std::min(row_, lines - 1);
    }

    void escape(std::string_view s) {
        if (s.size() < 2) return;  // ESC before another ESC
        switch (table_code(s)) {
            case printer_reset: initialise(); return;
            case printer_condensed_on: case printer_condensed_off:
            case printer_form_feed: case printer_carriage_return: case printer_line_feed:
                return;  // single bytes, never behind ESC
            case printer_pair_on: style_.italic = true; return;
            case printer_pair_off: style_.italic = false; return;
            default: break;
        }
        const uint8_t command = static_cast<uint8_t>(s[1]);
        const uint8_t n = s.size() > 2 ? static_cast<uint8_t>(s[2]) : 0;
        switch (command) {
            case 'x': style_.nlq = on(n); break;
            case 'p': style_.proportional = on(n); break;
            case 'W': double_width_ = on(n); break;
            case 'w': style_.double_height = on(n); break;
            case 'E': style_.emphasised = true; break;
            case 'F': style_.emphasised = false; break;
            case 'G': style_.double_strike = true; break;
            case 'H': style_.double_strike = false; break;
            case 'S': style_.script = on(n) ? Script::sub : Script::super; break;
            case 'T': style_.script = Script::none; break;
            case '-': style_.underline = (n & 3) != 0; break;
            case '_': style_.overline = (n & 3) != 0; break;
            case '4': style_.italic = true; break;
            case '5': style_.italic = false; break;
            case 'R': set_char_set(n == set_sweden ? set_sweden : set_usa); break;
            case 'P': pitch_ = Pitch::pica; break;
            case 'M': pitch_ = Pitch::elite; break;
            case 'g': pitch_ = Pitch::fifteen; break;
            case 0x0F: condensed_ = true; break;
            case 0x0E: one_line_wide_ = true; break;
            case '!': master_select(n); break;
            case 'C': set_form_lines(n != 0 ? n : lines_per_inch * static_cast<uint8_t>(s[3])); break;
            case 'D': set_tabs(s.substr(2)); break;
            default: break;  // known length, no effect on the page
        }
    }

    // ESC ! n: pitch, proportional, condensed, emphasised, double strike,
    // double width, italic and underline in one byte.
    void master_select(uint8_t n) {
        pitch_ = (n & 0x01) ? Pitch::elite : Pitch::pica;
        style_.proportional = (n & 0x02) != 0;
        condensed_ = (n & 0x04) != 0;
        style_.emphasised = (n & 0x08) != 0;
        style_.double_strike = (n & 0x10) != 0;
        double_width_ = (n & 0x20) != 0;
        style_.italic = (n & 0x40) != 0;
        style_.underline = (n & 0x80) != 0;
    }

    // ESC D: tab stops in columns of the current pitch, ascending, NUL ends.
    void set_tabs(std::string_view columns) {
        tabs_.clear();
        int last = 0;
        for (char c : columns) {
            const int col = static_cast<uint8_t>(c);
            if (col == 0 || col <= last) break;
            last = col;
            tabs_.push_back(col * advance());
        }
    }

    const InterpretOptions options_;
    const PageSink& sink_;
    bool stopped_ = false;
    Page page_;
    size_t line_strikes_ = 0;  // characters struck on the current line
    Style style_;
    Pitch pitch_ = Pitch::pica;
    bool condensed_ = false;
    bool double_width_ = false;
    bool one_line_wide_ = false;  // SO: double width to the end of the line
    uint8_t char_set_ = set_usa;
    std::array<char32_t, 256> glyphs_{};  // the code page in the current set
    int form_lines_ = default_form_lines;
    std::vector<int> tabs_;
    int x_ = 0;
    int row_ = 0;
};

}  // namespace

std::vector<Page> interpret(std::string_view bytes, const InterpretOptions& options) {
    std::vector<Page> pages;
    const PageSink keep = [&](const Page& page) {
        pages.push_back(page);
        return true;
    };
    Printer printer(options, keep);
    printer.feed(bytes);
    printer.finish();
    return pages;
}

bool interpret_stream(const StreamSource& source, const PageSink& sink, const InterpretOptions& options) {
    Printer printer(options, sink);
    // A control sequence cut by the end of a piece waits for the rest. The
    // longest, raster graphics, is a few megabytes at most (escape_length
    // measures every one), so this too stays bounded.
    std::string carried;
    std::string_view piece;
    while (source(piece)) {
        // A stopped printer takes nothing more: the rest of the stream
        // would only pile up in `carried`.
        if (printer.stopped()) return false;
        if (piece.empty()) continue;
        if (carried.empty()) {
            const size_t used = printer.feed(piece);
            carried.assign(piece.substr(used));
        } else {
            carried.append(piece);
            carried.erase(0, printer.feed(carried));
        }
    }
    return printer.finish();
}

}  // namespace korvalis_print

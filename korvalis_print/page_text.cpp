// Printed pages to UTF-8 text.
#include "korvalis_print/page_text.h"

#include <algorithm>

#include "console/text/glyphs.h"

namespace korvalis_print {
namespace {

// One character with the units it spans on the line.
struct Cell {
    int x;
    int end;
    char32_t ch;
};

void append_gap(std::string& out, int gap) {
    // Rounds the gap to the nearest number of 10-pitch blanks: 18 units gives (18 + 6)/12 = 2, 5
    // gives 0, and 6 gives 1.
    if (gap > 0) out.append(static_cast<size_t>((gap + pica_advance / 2) / pica_advance), ' ');
}

void append_char(std::string& out, char32_t ch) {
    // ASCII goes in as one byte. A no-break space becomes a plain blank.
    if (ch < 0x80) out += static_cast<char>(ch);
    else console::append_utf8(out, ch == U'\u00a0' ? U' ' : ch);
}

// Runs one after the other, none over another: the common line.
bool side_by_side(const Line& line) {
    for (size_t r = 1; r < line.runs.size(); ++r)
        if (line.runs[r].x < line.runs[r - 1].end()) return false;
    return true;
}

// Characters printed over others: sorted by position, the first that left
// ink at a place stays.
void append_overprinted(std::string& out, const Line& line) {
    std::vector<Cell> cells;
    for (const Run& run : line.runs)
        for (size_t k = 0; k < run.text.size(); ++k) {
            const int x = run.x + run.advance * static_cast<int>(k);
            cells.push_back(Cell{x, x + run.advance, run.text[k]});
        }
    // A stable sort keeps printing order among cells at the same x, so the earlier print is met
    // first.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });

    std::vector<Cell> kept;
    for (const Cell& c : cells) {
        // Only the last kept cell is compared. A blank there takes the later character but keeps
        // its own span: in "Név\r___" each underscore meets a non-blank and is dropped.
        if (!kept.empty() && c.x < kept.back().end) {  // printed over the one before
            if (kept.back().ch == U' ') kept.back().ch = c.ch;
            continue;
        }
        kept.push_back(c);
    }
    int pos = 0;
    for (const Cell& c : kept) {
        append_gap(out, c.x - pos);
        append_char(out, c.ch);
        pos = c.end;
    }
}

void append_line(std::string& out, const Line& line) {
    const size_t start = out.size();
    if (side_by_side(line)) {
        int pos = 0;
        for (const Run& run : line.runs) {
            append_gap(out, run.x - pos);
            for (char32_t ch : run.text) append_char(out, ch);
            pos = run.end();
        }
    } else {
        append_overprinted(out, line);
    }
    while (out.size() > start && out.back() == ' ') out.pop_back();
}

}  // namespace

std::string line_text(const Line& line) {
    std::string out;
    append_line(out, line);
    return out;
}

void append_page_text(std::string& out, const Page& page) {
    int row = 0;
    for (const Line& line : page.lines) {
        // Rows without print become empty lines: rows 0 and 3 give two empty lines between them.
        out.append(static_cast<size_t>(line.row - row), '\n');
        append_line(out, line);
        out += '\n';
        row = line.row + 1;
    }
    if (page.ejected) out += '\f';
}

std::string pages_text(const std::vector<Page>& pages) {
    std::string out;
    size_t lines = 0;
    for (const Page& page : pages) lines += page.lines.size();
    // Assumes about 90 bytes a line.
    out.reserve(lines * 90);
    for (const Page& page : pages) append_page_text(out, page);
    return out;
}

}  // namespace korvalis_print

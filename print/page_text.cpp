// Printed pages to UTF-8 text.
#include "print/page_text.h"

#include <algorithm>

#include "console/glyphs.h"

namespace printout {

namespace {
// A printed character spans x up to end, one advance wide.
struct Cell {
    int x;
    int end;
    char32_t ch;
};
}  // namespace

std::string line_text(const Line& line) {
    std::vector<Cell> cells;
    for (const Run& run : line.runs)
        for (size_t k = 0; k < run.text.size(); ++k) {
            const int x = run.x + run.advance * static_cast<int>(k);
            cells.push_back(Cell{x, x + run.advance, run.text[k]});
        }
    // The sort is stable, so of two characters at the same x the one from the earlier run comes
    // first and is kept.
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });

    std::vector<Cell> kept;
    for (const Cell& c : cells) {
        // Overprinting keeps the first character, unless that one is a blank, which the later
        // character replaces.
        if (!kept.empty() && c.x < kept.back().end) {  // printed over the one before
            if (kept.back().ch == U' ') kept.back().ch = c.ch;
            continue;
        }
        kept.push_back(c);
    }

    std::string out;
    int pos = 0;
    for (const Cell& c : kept) {
        const int gap = c.x - pos;
        // A gap is rounded to the nearest whole advance; a gap of one and a half advances gives
        // two blanks.
        if (gap > 0) out.append(static_cast<size_t>((gap + pica_advance / 2) / pica_advance), ' ');
        // A no-break space comes out as an ordinary blank.
        console::append_utf8(out, c.ch == U'\u00a0' ? U' ' : c.ch);
        pos = c.end;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string pages_text(const std::vector<Page>& pages) {
    std::string out;
    for (const Page& page : pages) {
        int row = 0;
        for (const Line& line : page.lines) {
            // Row counting starts again at 0 on each page, and rows without a line become empty
            // lines.
            out.append(static_cast<size_t>(line.row - row), '\n');
            out += line_text(line);
            out += '\n';
            row = line.row + 1;
        }
        // A form feed marks an ejected page, after its last line end.
        if (page.ejected) out += '\f';
    }
    return out;
}

}  // namespace printout

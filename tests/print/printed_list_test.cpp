// Whole lists printed by korvalis's own list code (on the headless PC),
// rendered to text and to PDF: the text against the rows, the PDF read back
// with poppler's tools (pdftotext, pdfinfo, pdffonts), and one page made a
// picture with pdftoppm to see ink where the headings and the rule stand and
// none where the page is blank.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "korvalis/listing/print_list.h"
#include "listing_fixture.h"
#include "korvalis_print/page_pdf.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"

namespace {

using namespace korvalis_print;

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

std::string right_trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

std::vector<std::string> printed_lines(const std::string& page_text) {
    std::vector<std::string> lines;
    for (const std::string& l : split(page_text, '\n'))
        if (!right_trimmed(l).empty()) lines.push_back(right_trimmed(l));
    return lines;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A grey picture made by pdftoppm -gray (binary PGM).
struct Picture {
    int width = 0, height = 0;
    std::string pixels;
    bool ink(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (static_cast<uint8_t>(pixels[static_cast<size_t>(y * width + x)]) < 160) return true;
        return false;
    }
};

Picture read_pgm(const std::string& path) {
    Picture p;
    const std::string bytes = slurp(path);
    std::istringstream in(bytes);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    if (magic != "P5" || maxval != 255) return Picture{};
    p.pixels = bytes.substr(static_cast<size_t>(in.tellg()));
    if (p.pixels.size() < static_cast<size_t>(p.width * p.height)) return Picture{};
    return p;
}

class PrintedList : public listing_test::ListingTest {
protected:
    void SetUp() override {
        ListingTest::SetUp();
        headless::set_wall_clock(1991, 5, 7, 12, 0, 0);
        lay_out({22, 6, 16}, {console::utf8_to_cp437("Szerző"), console::utf8_to_cp437("Év"), console::utf8_to_cp437("Cím")});
        Database::header = console::utf8_to_cp437("Árvíztűrő könyvtár");
        char tmpl[] = "/tmp/printed-list-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm", "pdffonts"})
            ASSERT_EQ(std::system((std::string("command -v ") + tool + " >/dev/null").c_str()), 0)
                << tool << " is missing: tools/install-deps.sh installs poppler-utils";
    }
    void TearDown() override {
        EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
        ListingTest::TearDown();
    }

    // n rows with Hungarian letters in every field; returns them as the
    // printer gets them (UTF-8, trailing blanks dropped).
    std::vector<std::string> fill(int n) {
        const char* names[] = {"Ördög Ödön", "Ágnes őrző", "Éva űrhajós", "Kovács Ütő", "Szűcs Ilona"};
        const char* titles[] = {"Tükörfúrógép", "Hűség", "Árvíz őre", "Öt év", "Ünnep"};
        std::vector<std::string> rows;
        for (int r = 1; r <= n; ++r) {
            add_row({names[r % 5] + std::string(" ") + std::to_string(r), std::to_string(1900 + r),
                     titles[r % 5]});
            rows.push_back(right_trimmed(console::cp437_to_utf8(Database::rows[r].text(row_width))));
        }
        return rows;
    }
    static std::string printed_stream() {
        headless::reset();
        headless::set_wall_clock(1991, 5, 7, 12, 0, 0);
        print_list(ListKind::full);
        return headless::printer_output();
    }
    std::string make_pdf(const std::string& stream) {
        std::string pdf, warning;
        const std::string error = write_pdf(
            interpret(stream), Paper::a4,
            [&](const unsigned char* d, unsigned n) {
                pdf.append(reinterpret_cast<const char*>(d), n);
                return true;
            },
            warning);
        EXPECT_EQ(error, "");
        EXPECT_EQ(warning, "") << "the font lacks characters of the code page";
        const std::string path = dir + "/lista.pdf";
        std::ofstream(path, std::ios::binary) << pdf;
        return path;
    }
    std::string run(const std::string& command) {
        const std::string out = dir + "/out.txt";
        EXPECT_EQ(std::system((command + " >'" + out + "' 2>&1").c_str()), 0) << command;
        return slurp(out);
    }

    // The rows under each page's five heading lines, checked page by page.
    static void expect_rows(const std::vector<std::string>& pages, const std::vector<std::string>& rows,
                            size_t page_count) {
        ASSERT_EQ(pages.size(), page_count);
        size_t next = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const std::vector<std::string> lines = printed_lines(pages[p]);
            ASSERT_GE(lines.size(), 4u);
            EXPECT_EQ(lines[0], "1991.5.7." + std::string(64, ' ') + std::to_string(p + 1) + ". lap");
            EXPECT_EQ(lines[1], std::string(31, ' ') + "Árvíztűrő könyvtár");
            EXPECT_EQ(lines[2], "Szerző                │Év    │Cím");
            EXPECT_EQ(lines[3], std::string(80, '-'));
            for (size_t l = 4; l < lines.size(); ++l) EXPECT_EQ(lines[l], rows.at(next++));
        }
        EXPECT_EQ(next, rows.size());
    }

    // Each line without the blanks that stand for the left margin: as many
    // as precede the date on the first line.
    static std::string without_margin(const std::string& page) {
        const std::vector<std::string> lines = split(page, '\n');
        size_t margin = std::string::npos;
        for (const std::string& l : lines)
            if (!right_trimmed(l).empty()) {
                margin = l.find_first_not_of(' ');
                break;
            }
        std::string out;
        for (const std::string& l : lines) {
            if (!right_trimmed(l).empty() && l.compare(0, margin, std::string(margin, ' ')) != 0) return page;
            out += (l.size() > margin ? l.substr(margin) : "") + "\n";
        }
        return out;
    }

    std::string dir;
};

TEST_F(PrintedList, TextOfListsOf25And130Rows) {
    for (const auto& [count, pages] : {std::pair<int, size_t>{25, 1}, {130, 3}}) {
        SCOPED_TRACE(count);
        release_rows();
        const std::vector<std::string> rows = fill(count);
        const std::string text = pages_text(interpret(printed_stream()));
        ASSERT_EQ(text.back(), '\f') << "the last page is ejected";
        std::vector<std::string> page_texts = split(text, '\f');
        expect_rows(page_texts, rows, pages);
    }
}

TEST_F(PrintedList, PdfReadBackHasTheRowsAndThePages) {
    for (const auto& [count, pages] : {std::pair<int, size_t>{25, 1}, {130, 3}}) {
        SCOPED_TRACE(count);
        release_rows();
        const std::vector<std::string> rows = fill(count);
        const std::string pdf = make_pdf(printed_stream());
        EXPECT_NE(run("pdfinfo '" + pdf + "'").find("Pages:           " + std::to_string(pages) + "\n"),
                  std::string::npos);
        // The page is fixed pitch: pdftotext told the pitch puts every
        // character in its column, after the blanks of the left margin.
        const double pitch = 7.2 * page_geometry(Paper::a4, default_form_lines).scale;
        std::vector<std::string> page_texts =
            split(run("pdftotext -enc UTF-8 -fixed " + std::to_string(pitch) + " '" + pdf + "' -"), '\f');
        if (!page_texts.empty() && printed_lines(page_texts.back()).empty()) page_texts.pop_back();
        for (std::string& page : page_texts) page = without_margin(page);
        expect_rows(page_texts, rows, pages);

        // One face, embedded as a subset (pdffonts: name, type, encoding, emb, sub).
        const std::vector<std::string> fonts = split(run("pdffonts '" + pdf + "'"), '\n');
        ASSERT_GE(fonts.size(), 3u);
        for (size_t i = 2; i < fonts.size(); ++i) {
            EXPECT_NE(fonts[i].find("+DejaVuSansMono "), std::string::npos) << fonts[i];
            EXPECT_NE(fonts[i].find(" yes yes yes "), std::string::npos) << fonts[i];
        }
    }
}

TEST_F(PrintedList, InkWhereTheHeadingsAndTheRuleStand) {
    fill(25);
    const std::string pdf = make_pdf(printed_stream());
    run("pdftoppm -r 72 -gray -singlefile -f 1 -l 1 '" + pdf + "' '" + dir + "/page'");
    const Picture page = read_pgm(dir + "/page.pgm");
    ASSERT_GT(page.width, 0);

    // 72 dots an inch: a point is a dot. Cell (column, row) of the form,
    // from 0, shrunk by 2 dots at the top and bottom so that accents and
    // descenders of the lines around do not count.
    const PageGeometry g = page_geometry(Paper::a4, default_form_lines);
    const double cell_w = 7.2 * g.scale, cell_h = 12.0 * g.scale;
    auto inked = [&](int col0, int col1, int row) {
        return page.ink(static_cast<int>(g.left_pt + col0 * cell_w), static_cast<int>(g.top_pt + row * cell_h + 2),
                        static_cast<int>(g.left_pt + col1 * cell_w), static_cast<int>(g.top_pt + (row + 1) * cell_h - 2));
    };
    int ruled = 0;
    for (int col = 0; col < 80; ++col) ruled += inked(col, col + 1, 4);
    EXPECT_EQ(ruled, 80) << "the rule of 80 '-' under the headings";
    EXPECT_TRUE(inked(0, 9, 0)) << "the date";
    EXPECT_TRUE(inked(73, 79, 0)) << "the page number and '. lap'";
    EXPECT_FALSE(inked(10, 72, 0)) << "blank between them";
    EXPECT_TRUE(inked(31, 49, 1)) << "the centred header";
    EXPECT_FALSE(inked(0, 30, 1));
    EXPECT_FALSE(inked(0, 80, 2)) << "the empty line";
    EXPECT_TRUE(inked(0, 6, 3)) << "Szerző";
    EXPECT_FALSE(inked(7, 22, 3));
    EXPECT_TRUE(inked(22, 23, 3)) << "the separator";
    EXPECT_TRUE(inked(23, 25, 3)) << "Év";
    EXPECT_FALSE(inked(0, 80, 4 + 25 + 1)) << "below the last row";
    EXPECT_FALSE(page.ink(0, 0, page.width, static_cast<int>(g.top_pt) - 2)) << "the top margin";
}

}  // namespace

// The printed pages as a PDF with real, searchable text: cairo's PDF
// surface, the monospaced faces of pdf_fonts.h, each character on the
// printer's grid (10 to the inch, 6 lines to the inch), the form centred on
// the paper and made smaller only as far as a printer's margins need.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "korvalis_print/printed_pages.h"

namespace korvalis_print {

enum class Paper { a4, letter };

struct PaperSize {
    double width_pt;
    double height_pt;
};
PaperSize paper_size(Paper paper);

// Form units (1/120 inch across, lines down) to points on the paper.
struct PageGeometry {
    double scale;     // 1 when the form fits within the margins
    double left_pt;   // where the form's left edge stands
    double top_pt;    // where its first line's top stands
};
constexpr double min_margin_pt = 17.0;  // 6 mm, what office printers leave blank
PageGeometry page_geometry(Paper paper, int form_lines);

// Receives the PDF's bytes as they are made; false stops with a write error.
using PdfSink = std::function<bool(const unsigned char* data, unsigned size)>;

// A PDF made page by page: each page added is drawn and written out to the
// sink at once, so a document of any length takes the memory of one page
// (and of the document's index, a few bytes a page).
class PdfPages {
public:
    PdfPages(Paper paper, PdfSink sink);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Finds the fonts and begins the document: "" or a message. `warning`
    // gets a note when the font lacks characters.
    std::string start(std::string& warning);
    // false once writing has failed (finish then says why).
    bool add(const Page& page);
    // Ends the document (one blank page when none was added): "" or a message.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes the pages (one blank page when there are none). Returns "" or a
// message. `warning` gets a note when the font lacks characters.
std::string write_pdf(const std::vector<Page>& pages, Paper paper, const PdfSink& sink,
                      std::string& warning);

}  // namespace korvalis_print

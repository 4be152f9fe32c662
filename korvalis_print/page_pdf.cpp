// Drawing the pages with cairo. Every run is one text call whose glyphs are
// placed on the grid by hand; the font size is chosen so the face's own
// advance is the grid's, so the PDF carries plain strings without a
// correction per glyph.
#include "korvalis_print/page_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "console/text/glyphs.h"
#include "korvalis_print/pdf_fonts.h"

namespace korvalis_print {
namespace {

constexpr double unit_pt = 72.0 / units_per_inch;     // 0.6 pt
constexpr double line_pt = 72.0 / lines_per_inch;     // 12 pt
constexpr double baseline_pt = 9.5;                   // from a line's top
constexpr double rule_pt = 0.6;                       // underline, overline
constexpr double script_scale = 2.0 / 3.0;

// Draws one run at a time in form coordinates; `add` has already set the page's translation and
// scale on `cr`, and `faces` is owned by `PdfPages::State`.
struct Drawer {
    cairo_t* cr;
    const PdfFaces& faces;
    double pica_size;  // font size whose advance is one 10-pitch cell

    // Worked example: for a condensed run (advance 7) on row 3 with double height, top = 36 pt and
    // baseline = 36 + 19 = 55 pt. The font is pica_size × 2 tall and pica_size × 7/12 wide, so
    // each glyph's own advance fills its 7-unit cell.
    void run(const Line& line, const Run& r) {
        const Style& s = r.style;
        const double top = line.row * line_pt;
        const double height = s.double_height ? 2.0 : 1.0;
        double baseline = top + baseline_pt * height;
        double vertical = pica_size * height;
        double horizontal = pica_size * r.advance / pica_advance;
        if (s.script != Script::none) {
            vertical *= script_scale;
            horizontal *= script_scale;
            // Script runs drop double height for their baseline: superscript sits at 6 pt below
            // the line's top, subscript at 11.4 pt.
            baseline = s.script == Script::super ? top + 0.5 * line_pt : top + 0.95 * line_pt;
        }
        const double x0 = r.x * unit_pt;
        const double x1 = r.end() * unit_pt;

        std::string utf8;
        // A run of only spaces or no-break spaces draws no text but still gets its rules, so an
        // underlined blank run still prints a line.
        bool ink = false;
        for (char32_t ch : r.text) {
            console::append_utf8(utf8, ch);
            ink = ink || (ch != U' ' && ch != U'\u00a0');
        }
        // `step` is the cell width in points: 7.2 for advance 12, 4.2 for advance 7.
        if (ink) text(s, utf8, x0, r.advance * unit_pt, baseline, horizontal, vertical);
        // The underline lies 2 pt below the baseline, or 4 pt for double height. The overline lies
        // just under the line's top.
        if (s.underline) rule(x0, x1, baseline + 2.0 * height);
        if (s.overline) rule(x0, x1, top + 0.2);
    }

    void text(const Style& s, const std::string& utf8, double x0, double step, double baseline,
              double horizontal, double vertical) {
        // Double strike is drawn as bold. The index follows the layout bold + 2 × italic that
        // load_pdf_faces fills.
        const bool bold = s.emphasised || s.double_strike;
        cairo_set_font_face(cr, faces.face[(bold ? 1 : 0) + (s.italic ? 2 : 0)]);
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, horizontal, vertical);
        cairo_set_font_matrix(cr, &m);
        cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
        cairo_glyph_t* glyphs = nullptr;
        int glyph_count = 0;
        cairo_text_cluster_t* clusters = nullptr;
        int cluster_count = 0;
        cairo_text_cluster_flags_t flags{};
        // Converts the UTF-8 to glyphs and clusters at the current font matrix. On failure the
        // text is skipped, but run() still draws the rules.
        if (cairo_scaled_font_text_to_glyphs(font, x0, baseline, utf8.data(), static_cast<int>(utf8.size()),
                                             &glyphs, &glyph_count, &clusters, &cluster_count,
                                             &flags) != CAIRO_STATUS_SUCCESS)
            return;
        // One glyph a character, each in its own cell of the grid.
        for (int i = 0; i < glyph_count; ++i) {
            // Cairo's own positions are replaced: cell i starts at x0 + i × step, whatever advance
            // the glyph reports.
            glyphs[i].x = x0 + step * i;
            glyphs[i].y = baseline;
        }
        // The UTF-8 and clusters go with the glyphs, so the PDF keeps the characters behind them
        // and the text stays searchable.
        cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count,
                               clusters, cluster_count, flags);
        // The arrays were allocated by cairo and are freed with cairo's own functions.
        cairo_glyph_free(glyphs);
        cairo_text_cluster_free(clusters);
    }

    void rule(double x0, double x1, double y) {
        // The filled band is rule_pt thick, centred on y, and spans the whole run.
        cairo_rectangle(cr, x0, y - rule_pt / 2, x1 - x0, rule_pt);
        cairo_fill(cr);
    }
};

// This is cairo's stream callback; `closure` is &State::sink. A false from the sink becomes a
// write error, which the surface keeps as its status.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
    const PdfSink& sink = *static_cast<const PdfSink*>(closure);
    return sink(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

std::string status_text(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return "";
    if (status == CAIRO_STATUS_WRITE_ERROR) return "write error";
    return cairo_status_to_string(status);
}

}  // namespace

PaperSize paper_size(Paper paper) {
    // Letter is 8.5 × 11 in; the other paper is A4 (210 × 297 mm) in points.
    return paper == Paper::letter ? PaperSize{612.0, 792.0} : PaperSize{595.276, 841.890};
}

// The form is 960 × 0.6 = 576 pt wide and 66 × 12 = 792 pt tall. On letter: min(1, 578/576,
// 758/792) ≈ 0.957, giving left ≈ 30.3 and top = 17. On A4: 561.276/576 ≈ 0.974, giving left = 17
// and top ≈ 35.1. The scale never exceeds 1.
PageGeometry page_geometry(Paper paper, int form_lines) {
    const PaperSize p = paper_size(paper);
    const double form_w = form_width * unit_pt;
    const double form_h = form_lines * line_pt;
    double scale = 1.0;
    scale = std::min(scale, (p.width_pt - 2 * min_margin_pt) / form_w);
    scale = std::min(scale, (p.height_pt - 2 * min_margin_pt) / form_h);
    return PageGeometry{scale, (p.width_pt - form_w * scale) / 2, (p.height_pt - form_h * scale) / 2};
}

// Held on the heap behind state_, so the &sink handed to cairo in start keeps one address for the
// surface's whole life.
struct PdfPages::State {
    Paper paper;
    PdfSink sink;
    PdfFaces faces;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double pica_size = 1;
    long pages = 0;
};

PdfPages::PdfPages(Paper paper, PdfSink sink) : state_(new State{paper, std::move(sink), {}}) {}

PdfPages::~PdfPages() {
    if (!state_) return;
    if (state_->cr) cairo_destroy(state_->cr);
    if (state_->surface) {
        // Given up half way: whatever cairo still has to say goes nowhere.
        cairo_surface_destroy(state_->surface);
    }
    release_pdf_faces(state_->faces);
}

std::string PdfPages::start(std::string& warning) {
    State& st = *state_;
    std::string error;
    // Fonts are loaded before the surface exists. On an error no surface or context is made, and
    // add and finish need a start that returned "".
    if (!load_pdf_faces(st.faces, error)) return error;
    if (!st.faces.missing.empty())
        warning = "the font " + st.faces.family + " has no glyph for: " + st.faces.missing;
    const PaperSize size = paper_size(st.paper);
    st.surface = cairo_pdf_surface_create_for_stream(write_to_sink, &st.sink, size.width_pt, size.height_pt);
    cairo_pdf_surface_set_metadata(st.surface, CAIRO_PDF_METADATA_CREATOR, "korvalis-print");
    st.cr = cairo_create(st.surface);
    cairo_font_options_t* options = cairo_font_options_create();
    // Metrics are left unrounded, so advances match the scaled face exactly and cells do not
    // drift.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(st.cr, options);
    cairo_font_options_destroy(options);
    // 7.2 pt per cell divided by the advance in ems. With 0.6 em this gives a 12 pt font.
    st.pica_size = pica_advance * unit_pt / st.faces.em_advance;
    // Cairo reports a failed surface through its status, not a null pointer.
    return status_text(cairo_surface_status(st.surface));
}

bool PdfPages::add(const Page& page) {
    State& st = *state_;
    Drawer drawer{st.cr, st.faces, st.pica_size};
    const PageGeometry g = page_geometry(st.paper, page.form_lines);
    // save/restore keeps each page's translation and scale from piling onto the next.
    cairo_save(st.cr);
    cairo_translate(st.cr, g.left_pt, g.top_pt);
    cairo_scale(st.cr, g.scale, g.scale);
    cairo_set_source_rgb(st.cr, 0, 0, 0);
    for (const Line& line : page.lines)
        for (const Run& run : line.runs) drawer.run(line, run);
    cairo_restore(st.cr);
    // The page is written out here; cairo keeps only what the document's
    // end needs (the page's place, the glyphs used so far).
    cairo_show_page(st.cr);
    ++st.pages;
    // The status is sticky, so this is false for every later page once the sink has refused any
    // bytes.
    return cairo_surface_status(st.surface) == CAIRO_STATUS_SUCCESS;
}

std::string PdfPages::finish() {
    State& st = *state_;
    // With zero pages, one blank page of the paper size is emitted.
    if (st.pages == 0) cairo_show_page(st.cr);  // a PDF has at least one page
    cairo_destroy(st.cr);
    st.cr = nullptr;
    // finish flushes what cairo kept (fonts, the index) through the sink. Its status is read
    // before the destroy, and the pointers are nulled so the destructor skips them.
    cairo_surface_finish(st.surface);
    const cairo_status_t status = cairo_surface_status(st.surface);
    cairo_surface_destroy(st.surface);
    st.surface = nullptr;
    return status_text(status);
}

std::string write_pdf(const std::vector<Page>& pages, Paper paper, const PdfSink& sink,
                      std::string& warning) {
    PdfPages pdf(paper, sink);
    std::string error = pdf.start(warning);
    if (!error.empty()) return error;
    for (const Page& page : pages)
        if (!pdf.add(page)) break;
    return pdf.finish();
}

}  // namespace korvalis_print

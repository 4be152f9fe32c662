// The monospaced faces the PDF is drawn in, found through fontconfig:
// DejaVu Sans Mono (regular, bold, oblique, bold oblique), or what the
// system offers in its place.
#pragma once
#include <cairo.h>

#include <string>

namespace korvalis_print {

struct PdfFaces {
    cairo_font_face_t* face[4] = {};  // index: bold + 2 * italic
    std::string family;               // of the regular face, for messages
    double em_advance = 0.6;          // a glyph's advance, in ems
    std::string missing;              // code page characters the font lacks (UTF-8)
};

constexpr const char* pdf_font_family = "DejaVu Sans Mono";

// Looks the four faces up; false with a message when fontconfig finds no
// font at all.
bool load_pdf_faces(PdfFaces& faces, std::string& error);
void release_pdf_faces(PdfFaces& faces);

}  // namespace korvalis_print

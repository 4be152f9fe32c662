// Fonts through fontconfig, made cairo faces; the advance of the regular
// face, so the glyphs fall on the printer's grid without adjustments; and a
// check that every printable character of the code page has a glyph.
#include "korvalis_print/pdf_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "console/text/glyphs.h"

namespace korvalis_print {
namespace {

// Asks for the family, monospace spacing, weight and slant. The substitution steps fill defaults
// before matching. The caller owns the returned pattern, which is null when nothing matches.
FcPattern* match_face(bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(pdf_font_family));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// The printable characters of the code page (32 to 254) the face lacks.
std::string missing_characters(FcPattern* match) {
    FcCharSet* set = nullptr;
    // A match with no charset is reported as lacking nothing.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &set) != FcResultMatch) return "";
    std::string missing;
    // Each code from 0x21 to 0xFE except 0x7F is mapped through code page 437, and the Unicode
    // character is recorded as UTF-8 when the face lacks it.
    for (int code = 0x21; code < 0xFF; ++code) {
        if (code == 0x7F) continue;
        const char32_t ch = console::cp437_to_unicode(static_cast<uint8_t>(code));
        if (!FcCharSetHasChar(set, ch)) console::append_utf8(missing, ch);
    }
    return missing;
}

// Measures "M" at size 1000 without metric hinting and divides by 1000 to get the advance in ems:
// 602 gives 0.602. A face reporting no advance falls back to 0.6.
double regular_advance(cairo_font_face_t* face) {
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 1000, 1000);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font, "M", &extents);
    cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
    return extents.x_advance > 0 ? extents.x_advance / 1000 : 0.6;
}

}  // namespace

bool load_pdf_faces(PdfFaces& faces, std::string& error) {
    if (!FcInit()) {
        error = "fontconfig cannot be initialised";
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i is bold and bit 1 is italic, matching the index bold + 2 × italic used when
        // drawing.
        FcPattern* match = match_face(i & 1, i & 2);
        if (!match) {
            error = std::string("no font found for ") + pdf_font_family;
            // Faces made in earlier passes are destroyed, so a failure leaves none behind.
            release_pdf_faces(faces);
            return false;
        }
        // The family name and the missing characters come from the regular face only.
        if (i == 0) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
                faces.family = reinterpret_cast<const char*>(family);
            faces.missing = missing_characters(match);
        }
        faces.face[i] = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);  // the face holds its own reference
    }
    // Only the regular face is measured; this one advance sets the size for all four.
    faces.em_advance = regular_advance(faces.face[0]);
    return true;
}

void release_pdf_faces(PdfFaces& faces) {
    for (cairo_font_face_t*& f : faces.face) {
        if (f) cairo_font_face_destroy(f);
        // Pointers are reset, so a second release, such as the one in ~PdfPages, destroys nothing
        // twice.
        f = nullptr;
    }
}

}  // namespace korvalis_print

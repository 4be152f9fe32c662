// .ods export: content.xml written here, zipped with libzip in memory
// (the mimetype first and stored, as OpenDocument wants it).

#include <algorithm>
#include <cstdio>

#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/format_libraries.h"
#include "korvalis_data/sheet_cells.h"
#include "korvalis_data/workbook_files.h"

namespace korvalis_data {

namespace {

// Added with sizeof - 1 bytes, so the terminating null is not written into the archive.
const char mimetype[] = "application/vnd.oasis.opendocument.spreadsheet";

// The manifest lists only the root and content.xml, which carries its own automatic styles.
const char manifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
    " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
    "</manifest:manifest>\n";

// Left open at its end: content_xml appends one column style per field before it closes
// office:automatic-styles.
const char content_start[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" office:version=\"1.2\">\n"
    "<office:automatic-styles>\n"
    // Text format: what is typed into the columns later stays text.
    "<number:text-style style:name=\"N100\"><number:text-content/></number:text-style>\n"
    "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N100\"/>\n"
    "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:data-style-name=\"N100\">"
    "<style:text-properties fo:font-weight=\"bold\"/></style:style>\n"
    // A number's own style, without the column's text format, which would
    // make a spreadsheet hold it as text.
    "<style:style style:name=\"ce3\" style:family=\"table-cell\" style:parent-style-name=\"Default\"/>\n";

// Text for XML, with runs of blanks as <text:s/> (a paragraph would
// collapse them, and drop a leading one).
void append_paragraph_text(std::string& out, const std::string& utf8) {
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == ' ') {
            size_t run = 1;
            while (i + run < utf8.size() && utf8[i + run] == ' ') ++run;
            // A single blank between two characters stays a plain space. A blank at the start or
            // end, or any run of two or more, becomes text:s. Example: "a  b" gives a<text:s
            // text:c="2"/>b, and " a" gives <text:s/>a.
            const bool single_inside = run == 1 && i > 0 && i + 1 < utf8.size();
            if (single_inside) {
                out.push_back(' ');
            } else {
                out += run == 1 ? "<text:s/>" : "<text:s text:c=\"" + std::to_string(run) + "\"/>";
                // Skip the rest of the run, which text:s already counts.
                i += run - 1;
            }
            continue;
        }
        // The double quote is escaped too, so the same text can stand inside an attribute, as the
        // table name does.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
}

// A text cell. value-type "string" keeps a spreadsheet from reading it as a number or a date. With
// a null style the cell takes its column's default, the text format ce1.
void append_string_cell(std::string& out, const std::string& utf8, const char* style) {
    out += "<table:table-cell";
    if (style != nullptr) out += std::string(" table:style-name=\"") + style + "\"";
    out += " office:value-type=\"string\"><text:p>";
    append_paragraph_text(out, utf8);
    out += "</text:p></table:table-cell>";
}

// Builds all of content.xml in one string: column widths from the field lengths, a bold heading
// row, then one sheet row per database row.
std::string content_xml(bool keep_blanks) {
    const int fields = Database::layout.field_count;
    std::string out = content_start;
    // A rough guess of 70 bytes per cell, plus room for the styles, so the string seldom has to
    // regrow.
    out.reserve(static_cast<size_t>(Database::row_count) * fields * 70 + 4096);
    for (int f = 1; f <= fields; ++f) {
        char width[96];
        // 0.23 cm per character of the field's length, taken as at least 8 and at most 78, plus 2.
        // Example: length 20 gives 22 × 0.23 = "5.06cm", length 3 gives "2.30cm", and length 100
        // is capped at 80, "18.40cm".
        std::snprintf(width, sizeof width, "%.2fcm", 0.23 * std::min(80, std::max<int>(Database::layout.lengths[f], 8) + 2));
        out += "<style:style style:name=\"co" + std::to_string(f) +
               "\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"" + width +
               "\"/></style:style>\n";
    }
    out += "</office:automatic-styles>\n<office:body>\n<office:spreadsheet>\n<table:table table:name=\"";
    append_paragraph_text(out, exported_value(Database::identifier, false));
    out += "\">\n";
    for (int f = 1; f <= fields; ++f)
        out += "<table:table-column table:style-name=\"co" + std::to_string(f) +
               "\" table:default-cell-style-name=\"ce1\"/>\n";
    out += "<table:table-row>";
    // The heading row uses ce2, which is bold text.
    for (int f = 1; f <= fields; ++f) append_string_cell(out, exported_value(Database::layout.headings[f], keep_blanks), "ce2");
    out += "</table:table-row>\n";
    // Rows run from first_row to row_count, both included.
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        out += "<table:table-row>";
        for (int f = 1; f <= fields; ++f) {
            const std::string v = exported_value(Database::rows[r].field_text(f), keep_blanks);
            // An empty value is written as an empty cell with no paragraph.
            if (v.empty()) {
                out += "<table:table-cell/>";
            } else if (is_plain_number(v)) {
                out += "<table:table-cell table:style-name=\"ce3\" office:value-type=\"float\" office:value=\"" + v + "\"><text:p>" + v +
                       "</text:p></table:table-cell>";
            } else {
                append_string_cell(out, v, nullptr);
            }
        }
        out += "</table:table-row>\n";
    }
    out += "</table:table>\n</office:spreadsheet>\n</office:body>\n</office:document-content>\n";
    return out;
}

// Owns the in-memory buffer and the archive. If anything throws, the destructor discards an
// unclosed archive and frees the buffer. After a successful close, zip is set to null so the
// closed archive is not discarded again.
struct Archive {
    zip_source_t* buffer = nullptr;
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip != nullptr) zip_library().zip_discard(zip);
        if (buffer != nullptr) zip_library().zip_source_free(buffer);
    }
};

void add(Archive& a, const char* name, const char* data, size_t size, bool stored) {
    // With its last argument 0, libzip does not free these bytes, so they must outlive zip_close.
    // The static arrays do, and content lives in ods_of_database until the close.
    zip_source_t* s = zip_library().zip_source_buffer(a.zip, data, size, 0);
    const zip_int64_t index = s != nullptr ? zip_library().zip_file_add(a.zip, name, s, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        // The source is freed here only when the archive did not take it; once added, the archive
        // owns it.
        if (s != nullptr) zip_library().zip_source_free(s);
        throw Refusal(std::string("ods: ") + zip_library().zip_strerror(a.zip));
    }
    // The fastest deflate: content.xml is markup that any level shrinks
    // tenfold, and the default level took most of the export's time.
    zip_library().zip_set_file_compression(a.zip, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                           stored ? 0 : 1);
}

}  // namespace

std::string ods_of_database(bool keep_blanks) {
    const std::string content = content_xml(keep_blanks);
    Archive a;
    zip_error_t error;
    zip_library().zip_error_init(&error);
    // An empty memory buffer, opened with ZIP_TRUNCATE as a new archive.
    a.buffer = zip_library().zip_source_buffer_create(nullptr, 0, 0, &error);
    if (a.buffer != nullptr) a.zip = zip_library().zip_open_from_source(a.buffer, ZIP_TRUNCATE, &error);
    if (a.zip == nullptr) {
        const std::string reason = zip_library().zip_error_strerror(&error);
        zip_library().zip_error_fini(&error);
        throw Refusal("ods: " + reason);
    }
    zip_library().zip_error_fini(&error);
    zip_library().zip_source_keep(a.buffer);  // the archive's bytes are read from it after the close
    // Entries are stored in the order they are added, so the mimetype comes first and
    // uncompressed.
    add(a, "mimetype", mimetype, sizeof mimetype - 1, true);
    add(a, "META-INF/manifest.xml", manifest, sizeof manifest - 1, false);
    add(a, "content.xml", content.data(), content.size(), false);
    // zip_close writes the archive into the buffer. On failure a.zip stays set, and the destructor
    // discards it.
    if (zip_library().zip_close(a.zip) != 0) throw Refusal(std::string("ods: ") + zip_library().zip_strerror(a.zip));
    a.zip = nullptr;

    zip_stat_t st;
    std::string bytes;
    if (zip_library().zip_source_open(a.buffer) != 0) throw Refusal("ods: cannot read the archive back");
    zip_library().zip_stat_init(&st);
    // The size comes from the source's stat; the string is sized to it and filled by a single
    // read.
    if (zip_library().zip_source_stat(a.buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) bytes.resize(st.size);
    const zip_int64_t n = zip_library().zip_source_read(a.buffer, &bytes[0], bytes.size());
    zip_library().zip_source_close(a.buffer);
    // A short read is refused rather than a truncated archive being returned.
    if (n < 0 || static_cast<size_t>(n) != bytes.size()) throw Refusal("ods: cannot read the archive back");
    return bytes;
}

}  // namespace korvalis_data

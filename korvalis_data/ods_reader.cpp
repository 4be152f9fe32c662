// .ods import: content.xml's first table (or the one named), its rows and
// cells with their repeat counts (a sheet repeats an empty cell to the
// last column and an empty row to the last row; those are never spread
// out), the text of a cell's paragraphs without its comment.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/text/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/sheet_cells.h"
#include "korvalis_data/workbook_files.h"
#include "korvalis_data/zip_xml_input.h"

namespace korvalis_data {

namespace {

// An attribute that is absent or reads as 0 counts once, and a count above 1 << 24 is taken as 1
// << 24, so one element cannot stand for an endless run. Example: "abc" parses to 0 and gives 1.
uint64_t repeat_count(const char** a, const char* name) {
    const char* r = xml_attribute(a, name);
    if (r == nullptr) return 1;
    const unsigned long long n = std::strtoull(r, nullptr, 10);
    return n < 1 ? 1 : n > (1u << 24) ? (1u << 24) : n;
}

// "PT10H30M05S" (also "PT10H30M05.25S") as "10:30:05".
std::string time_text(const std::string& v) {
    // Only text that starts with "PT" is read. Anything else, or a part ending in a letter other
    // than H, M or S, comes back exactly as it was stored.
    if (v.rfind("PT", 0) != 0) return v;
    long long hours = 0, minutes = 0;
    double seconds = 0;
    const char* p = v.c_str() + 2;
    while (*p != '\0') {
        char* end = nullptr;
        const double n = std::strtod(p, &end);
        if (end == p) return v;
        if (*end == 'H') hours = static_cast<long long>(n);
        else if (*end == 'M') minutes = static_cast<long long>(n);
        else if (*end == 'S') seconds = n;
        else return v;
        p = end + 1;
    }
    // Seconds are rounded to the nearest whole. Example: "PT10H30M05.25S" gives 36000 + 1800 + 5 =
    // 37805 seconds, which is "10:30:05". Hours are not wrapped at 24.
    return iso_time(hours * 3600 + minutes * 60 + static_cast<long long>(seconds + 0.5));
}

// The parse handler for content.xml: it counts the depth of tables, reads only the chosen
// top-level one, and hands each row's values to SheetCells with their 1-based row and column.
struct Content : XmlHandler {
    SheetCells& cells;
    const std::string& wanted;
    int table_depth = 0;       // tables entered (a chosen one at 1)
    bool chosen_seen = false;  // the table read
    bool in_chosen = false;
    // The names of the top-level tables met so far, in order; names.back() is the one being
    // entered.
    std::vector<std::string> names;

    uint64_t row = 0;          // the last row started (1-based)
    // How many sheet rows the current row element stands for; its values go to each of them when
    // it ends.
    uint64_t rows_repeated = 1;
    uint64_t column = 0;       // the columns passed in the row
    // The row's values: column and text, spread over its repeats at its end.
    std::vector<std::pair<uint64_t, std::string>> row_values;

    bool in_cell = false;
    uint64_t columns_repeated = 1;
    std::string type, number, date, time, boolean;
    std::string cell_text;
    // paragraphs counts the cell's p and h elements so that each after the first starts on a new
    // line. in_paragraph and in_annotation are depth counters; the latter keeps a cell comment's
    // text out of the value.
    int paragraphs = 0, in_paragraph = 0, in_annotation = 0;

    Content(SheetCells& c, const std::string& w) : cells(c), wanted(w) {}

    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "table") == 0) {
            ++table_depth;
            if (table_depth == 1) {
                const char* n = xml_attribute(a, "name");
                names.emplace_back(n != nullptr ? n : "");
                // A table is taken only if none has been taken yet and either no name was asked
                // for (so the first table) or its name matches. Of two tables with the wanted
                // name, only the first is read.
                in_chosen = !chosen_seen && (wanted.empty() || names.back() == wanted);
            }
            return;
        }
        // Rows and cells of tables that were not chosen, and of any table nested inside the chosen
        // one, are ignored.
        if (!in_chosen || table_depth != 1) return;
        if (std::strcmp(name, "table-row") == 0) {
            rows_repeated = repeat_count(a, "number-rows-repeated");
            // Every row element moves the row on, so an empty row still pushes the next one down.
            ++row;
            column = 0;
            row_values.clear();
        } else if (std::strcmp(name, "table-cell") == 0 || std::strcmp(name, "covered-table-cell") == 0) {
            in_cell = true;
            // The value attributes are read here at the start, but the value is built only at the
            // cell's end, after its paragraphs' text has come in.
            columns_repeated = repeat_count(a, "number-columns-repeated");
            const auto get = [&](const char* attribute) {
                const char* v = xml_attribute(a, attribute);
                return std::string(v != nullptr ? v : "");
            };
            type = get("value-type");
            number = get("value");
            date = get("date-value");
            time = get("time-value");
            boolean = get("boolean-value");
            cell_text.clear();
            paragraphs = 0;
        } else if (in_cell && std::strcmp(name, "annotation") == 0) {
            ++in_annotation;
        } else if (in_cell && in_annotation == 0) {
            if (std::strcmp(name, "p") == 0 || std::strcmp(name, "h") == 0) {
                // Example: paragraphs "a" and "b" give "a\nb".
                if (paragraphs++ > 0) cell_text.push_back('\n');
                ++in_paragraph;
            } else if (in_paragraph > 0 && std::strcmp(name, "s") == 0) {
                // text:s stands for c spaces, or one when c is absent; at most 1000 are written
                // for one element.
                cell_text.append(static_cast<size_t>(std::min<uint64_t>(repeat_count(a, "c"), 1000)), ' ');
            } else if (in_paragraph > 0 && std::strcmp(name, "tab") == 0) {
                cell_text.push_back('\t');
            } else if (in_paragraph > 0 && std::strcmp(name, "line-break") == 0) {
                cell_text.push_back('\n');
            }
        }
    }

    void end(const char* name) override {
        if (std::strcmp(name, "table") == 0) {
            if (table_depth == 1 && in_chosen) {
                in_chosen = false;
                chosen_seen = true;
                // The chosen table is complete, so the handler is marked done; in_chosen being
                // false already keeps anything after it out.
                done = true;
            }
            --table_depth;
            return;
        }
        if (!in_chosen || table_depth != 1) return;
        if (std::strcmp(name, "annotation") == 0) {
            if (in_annotation > 0) --in_annotation;
        } else if (std::strcmp(name, "p") == 0 || std::strcmp(name, "h") == 0) {
            // An end of p or h inside a comment leaves the count alone, because its start did not
            // raise it.
            if (in_paragraph > 0 && in_annotation == 0) --in_paragraph;
        } else if (std::strcmp(name, "table-cell") == 0 || std::strcmp(name, "covered-table-cell") == 0) {
            in_cell = false;
            std::string value = cell_value();
            // An empty cell only moves the column on by its repeat count, so an empty cell
            // repeated to the sheet's last column costs nothing. A value is spread only up to one
            // column past SheetCells::max_columns; that column, if reached, makes end_value
            // refuse. Example: column 250 repeated 10 times adds columns 251 to 257.
            if (!value.empty())
                for (uint64_t k = 0; k < columns_repeated && column + k < SheetCells::max_columns + 1; ++k)
                    row_values.emplace_back(column + k + 1, value);
            column += columns_repeated;
        } else if (std::strcmp(name, "table-row") == 0) {
            // A row with no values adds nothing, however often it repeats. One with values is
            // written once per repeat, stopping as soon as end_value says the import has enough
            // rows.
            if (!row_values.empty()) {
                for (uint64_t r = 0; r < rows_repeated && !done; ++r)
                    for (const auto& v : row_values) {
                        cells.value() += v.second;
                        if (!cells.end_value(static_cast<uint32_t>(row + r), static_cast<uint32_t>(v.first))) done = true;
                    }
            }
            // row now names the last of the repeated rows, so the next row element follows them.
            // Example: row 5 repeated 3 times leaves row at 7.
            row += rows_repeated - 1;
            if (row > 1048576) done = true;
        }
    }

    void text(const char* s, int n) override {
        // Text is kept only inside a paragraph of the cell and outside a comment; whitespace
        // between paragraphs is dropped.
        if (in_cell && in_paragraph > 0 && in_annotation == 0) cell_text.append(s, static_cast<size_t>(n));
    }

    std::string cell_value() const {
        // Numbers come from the stored value rather than the shown text: a percentage stored as
        // "0.5" gives "0.5".
        if (type == "float" || type == "percentage" || type == "currency") return number_text_of(number);
        if (type == "date") return iso_of_date_text(date);
        if (type == "time") return time_text(time);
        // A boolean of "true" gives "TRUE", any other non-empty value gives "FALSE", and none
        // gives an empty value.
        if (type == "boolean") return boolean == "true" ? "TRUE" : boolean.empty() ? "" : "FALSE";
        // Strings, and types not handled above, use the paragraphs' text.
        return cell_text;
    }
};

}  // namespace

void read_ods(const std::string& bytes, const std::string& shown, const std::string& wanted, size_t max_rows,
              TableBuilder& builder) {
    ZipXmlInput zip(bytes, shown, "ods");
    // An empty mimetype is accepted; only a non-empty type other than a spreadsheet or its
    // template is refused.
    const std::string mimetype = zip.read_small("mimetype", 100);
    if (!mimetype.empty() && mimetype != "application/vnd.oasis.opendocument.spreadsheet" &&
        mimetype != "application/vnd.oasis.opendocument.spreadsheet-template")
        throw Refusal(console::format_text(_("%s: an OpenDocument file, but not a spreadsheet (%s)"), shown.c_str(),
                                           mimetype.c_str()));
    SheetCells cells(shown, max_rows);
    Content content(cells, wanted);
    zip.parse("content.xml", content);
    // None of the three is set only when no top-level table matched. The message names the sheet
    // when one was asked for.
    if (!content.chosen_seen && !content.in_chosen && !content.done) {
        if (wanted.empty()) throw Refusal(console::format_text(_("%s: the workbook has no sheet"), shown.c_str()));
        throw Refusal(console::format_text(_("%s: no sheet named %s"), shown.c_str(), wanted.c_str()));
    }
    // The cells reach the builder only after the whole parse, because feed sorts them and squares
    // them to one width.
    cells.feed(builder);
}

}  // namespace korvalis_data

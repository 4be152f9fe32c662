// .xlsx import: the workbook's parts found through its relationships, the
// shared strings and the cell styles' number formats read first, then the
// sheet's cells.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/text/decimal_text.h"
#include "console/text/translation.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/sheet_cells.h"
#include "korvalis_data/workbook_files.h"
#include "korvalis_data/zip_xml_input.h"

namespace korvalis_data {

namespace {

// A tail longer than `s` gives false rather than comparing from before its start. Relationship
// types are matched by their last segment this way, so the namespace in front of it does not
// matter.
bool ends_with(const char* s, const char* tail) {
    const size_t n = std::strlen(s), m = std::strlen(tail);
    return n >= m && std::strcmp(s + n - m, tail) == 0;
}

// A relationship's target as the name of a part: relative to the folder
// of the part that names it, or from the archive's root after a '/'.
std::string part_name(const std::string& folder, const std::string& target) {
    // A leading '/' drops the folder. Otherwise the target is joined to the folder, which
    // folder_of gives with its trailing slash.
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    size_t i = 0;
    // Splits on '/', dropping empty and "." segments and letting ".." remove the segment before
    // it. A ".." at the root is dropped, so the name never climbs above the archive. Example:
    // folder "xl/" with target "../customXml/item1.xml" gives "customXml/item1.xml", and
    // "/xl/styles.xml" gives "xl/styles.xml".
    while (i <= path.size()) {
        // The `<=` in the loop, with j capped at the size, makes the segment after the last slash
        // count too.
        const size_t j = std::min(path.find('/', i), path.size());
        const std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string name;
    for (const std::string& p : parts) name += (name.empty() ? "" : "/") + p;
    return name;
}

// Gives the folder with its trailing slash, or empty for a part at the root: "xl/workbook.xml"
// gives "xl/".
std::string folder_of(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A part's relationships are kept in a _rels folder beside it. "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and a root part "a.xml" gives "_rels/a.xml.rels".
std::string rels_of(const std::string& part) {
    return folder_of(part) + "_rels/" + part.substr(folder_of(part).size()) + ".rels";
}

// Keeps every Relationship that has a Target in three parallel lists, one index per relationship.
// Targets marked External are left out, since they name no part of the archive.
struct Relationships : XmlHandler {
    std::vector<std::string> ids, types, targets;
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "Relationship") != 0) return;
        const char* id = xml_attribute(a, "Id");
        const char* type = xml_attribute(a, "Type");
        const char* target = xml_attribute(a, "Target");
        const char* mode = xml_attribute(a, "TargetMode");
        if (target == nullptr || (mode != nullptr && std::strcmp(mode, "External") == 0)) return;
        // A missing Id or Type is kept as an empty string so that the three lists stay aligned.
        ids.emplace_back(id != nullptr ? id : "");
        types.emplace_back(type != nullptr ? type : "");
        targets.emplace_back(target);
    }
    void end(const char*) override {}
    void text(const char*, int) override {}
    // Returns the target of the first relationship whose type ends with `tail`. An empty result
    // means no such relationship, and callers take that as the part being absent.
    std::string by_type(const char* tail) const {
        for (size_t i = 0; i < types.size(); ++i)
            if (ends_with(types[i].c_str(), tail)) return targets[i];
        return std::string();
    }
    std::string by_id(const std::string& id) const {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return targets[i];
        return std::string();
    }
};

// Holds the sheets in workbook order, with names and ids aligned by index, and whether serial
// dates count from 1904.
struct Workbook : XmlHandler {
    std::vector<std::string> names, ids;
    bool date1904 = false;
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "sheet") == 0) {
            const char* n = xml_attribute(a, "name");
            const char* id = xml_attribute(a, "id");
            names.emplace_back(n != nullptr ? n : "");
            ids.emplace_back(id != nullptr ? id : "");
        } else if (std::strcmp(name, "workbookPr") == 0) {
            const char* d = xml_attribute(a, "date1904");
            // Only "1" or "true" select 1904. An absent attribute or any other value leaves the
            // 1900 system.
            date1904 = d != nullptr && (std::strcmp(d, "1") == 0 || std::strcmp(d, "true") == 0);
        }
    }
    void end(const char*) override {}
    void text(const char*, int) override {}
};

enum class Shown : unsigned char { number, date, time };

// What a number format code shows: a date where it has a day or a year
// (or a month without hours), a time where it has hours or seconds.
Shown shown_by_code(const std::string& code) {
    // Letters are counted only outside quoted text. \, _ and * skip the character after them. A
    // bracket holding just h, hh, m, mm, s or ss counts as hours, and any other bracket is skipped
    // whole.
    bool day = false, hour = false, month = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            i = code.find('"', i + 1);
            if (i == std::string::npos) break;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t close = code.find(']', i);
            const std::string inside = code.substr(i + 1, close == std::string::npos ? 0 : close - i - 1);
            if (inside == "h" || inside == "hh" || inside == "m" || inside == "mm" || inside == "s" || inside == "ss")
                hour = true;
            if (close == std::string::npos) break;
            i = close;
        } else {
            // OR with 0x20 folds ASCII capitals to lower case, so "YYYY" counts the same as
            // "yyyy".
            const char l = static_cast<char>(c | 0x20);
            if (l == 'd' || l == 'y') day = true;
            if (l == 'h' || l == 's') hour = true;
            if (l == 'm') month = true;
        }
    }
    // Examples: "yyyy-mm-dd" has a day, so it is a date. "h:mm" and "mm:ss" have hours or seconds
    // but no day, so they are times. "mmm" has only a month, so it is a date. "0.00" stays a
    // number.
    if (code == "General" || code == "general") return Shown::number;
    if (day) return Shown::date;
    if (hour) return Shown::time;
    return month ? Shown::date : Shown::number;
}

Shown shown_by_builtin(long id) {
    // These are built-in format ids that a styles part need not define; any id not listed here
    // shows a number.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return Shown::date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return Shown::time;
    return Shown::number;
}

// Reads the custom number formats and, for each xf inside cellXfs, its format id, in order. A
// cell's s attribute is an index into that list. xf elements outside cellXfs are not counted.
struct Styles : XmlHandler {
    std::vector<long> custom_ids;
    std::vector<std::string> custom_codes;
    std::vector<long> xf_formats;  // cellXfs, by index
    bool in_cell_xfs = false;
    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "numFmt") == 0) {
            const char* id = xml_attribute(a, "numFmtId");
            const char* code = xml_attribute(a, "formatCode");
            if (id != nullptr && code != nullptr) {
                custom_ids.push_back(std::atol(id));
                custom_codes.emplace_back(code);
            }
        } else if (std::strcmp(name, "cellXfs") == 0) {
            in_cell_xfs = true;
        } else if (in_cell_xfs && std::strcmp(name, "xf") == 0) {
            const char* id = xml_attribute(a, "numFmtId");
            // At most 65536 entries are kept. A cell whose style index lies past them is read as a
            // plain number.
            if (xf_formats.size() < 65536) xf_formats.push_back(id != nullptr ? std::atol(id) : 0);
        }
    }
    void end(const char* name) override {
        if (std::strcmp(name, "cellXfs") == 0) in_cell_xfs = false;
    }
    void text(const char*, int) override {}
    // Gives one Shown per cell style: the built-in meaning of its id, replaced by a custom code's
    // meaning when a numFmt defines that id (the last such numFmt wins). Working this out once
    // before the sheet lets each cell look its style up by index.
    std::vector<Shown> shown() const {
        std::vector<Shown> out;
        for (long id : xf_formats) {
            Shown s = shown_by_builtin(id);
            for (size_t i = 0; i < custom_ids.size(); ++i)
                if (custom_ids[i] == id) s = shown_by_code(custom_codes[i]);
            out.push_back(s);
        }
        return out;
    }
};

// OOXML writes a character XML cannot hold as _xHHHH_ (and a literal
// "_x" as _x005F_x).
void append_unescaped(std::string& out, const std::string& s) {
    // Only `_x`, then exactly four hex digits, then `_` is decoded; anything else is copied
    // unchanged. The search for "+- " is there because strtoul would accept a sign or spaces.
    // Example: "a_x000D_b" becomes 'a', a carriage return, 'b'.
    for (size_t i = 0; i < s.size(); ++i) {
        // `i + 6 < s.size()` makes sure the closing underscore at i + 6 exists before it is read.
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            char* end = nullptr;
            const std::string hex = s.substr(i + 2, 4);
            const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 4 && hex.find_first_of("+- ") == std::string::npos) {
                // One UTF-16 unit: enough for the controls it is used for.
                if (code < 0x80) {
                    out.push_back(static_cast<char>(code));
                } else if (code < 0x800) {
                    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                } else {
                    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
                    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                }
                // Together with the loop's ++i this steps past all seven characters of the escape.
                i += 6;
                continue;
            }
        }
        out.push_back(s[i]);
    }
}

// The text of <si> or <is>: its <t>, or the <t> of its runs, without the
// phonetic runs' <t>.
struct RichText {
    // These are depth counters rather than flags, so nested t or rPh elements keep capture in the
    // right state until the outermost one closes.
    int in_t = 0, in_phonetic = 0;
    std::string text;
    void start(const char* name) {
        if (std::strcmp(name, "t") == 0) ++in_t;
        else if (std::strcmp(name, "rPh") == 0) ++in_phonetic;
    }
    void end(const char* name) {
        if (std::strcmp(name, "t") == 0 && in_t > 0) --in_t;
        else if (std::strcmp(name, "rPh") == 0 && in_phonetic > 0) --in_phonetic;
    }
    void take(const char* s, int n) {
        if (in_t > 0 && in_phonetic == 0) text.append(s, static_cast<size_t>(n));
    }
};

// All items are held back to back in `all`, and `ends` gives each item's end offset, so there is
// no string object per item. Example: items "ab", "" and "c" give all "abc" and ends {2, 2, 3}.
struct SharedStrings : XmlHandler {
    std::string all;
    std::vector<uint32_t> ends;
    RichText item;
    bool in_item = false;
    void start(const char* name, const char**) override {
        if (std::strcmp(name, "si") == 0) {
            in_item = true;
            item.text.clear();
        } else if (in_item) {
            item.start(name);
        }
    }
    void end(const char* name) override {
        if (std::strcmp(name, "si") == 0) {
            // The item is unescaped only once it is complete, because an escape can be split
            // across text callbacks.
            append_unescaped(all, item.text);
            ends.push_back(static_cast<uint32_t>(all.size()));
            in_item = false;
        } else if (in_item) {
            item.end(name);
        }
    }
    void text(const char* s, int n) override {
        if (in_item) item.take(s, n);
    }
    // Appends item i to `out`, or returns false for an index past the items. With the example
    // above, get(2) appends offsets 2 to 3, which is "c".
    bool get(unsigned long i, std::string& out) const {
        if (i >= ends.size()) return false;
        const uint32_t begin = i == 0 ? 0 : ends[i - 1];
        out.append(all, begin, ends[i] - begin);
        return true;
    }
};

// "BC12" -> column 55 (row ignored); 0 when it names no column.
uint32_t column_of_reference(const char* r) {
    // Reads capital letters only, as base 26 with A as 1: "BC12" gives 2×26+3 = 55. Lower case or
    // a leading digit gives 0.
    uint32_t column = 0;
    for (; *r >= 'A' && *r <= 'Z'; ++r) {
        column = column * 26 + static_cast<uint32_t>(*r - 'A' + 1);
        // Stops a long run of letters before the sum can overflow. The caller then numbers the
        // cell one after the previous one.
        if (column > 100000) return 0;
    }
    return column;
}

// Turns each c element into one value for SheetCells at its row and column. The row and column
// come from the r attributes, or follow on from the previous ones when those are missing. Type and
// style are taken at the start tag, and the text of v or is is gathered until the cell closes.
struct Sheet : XmlHandler {
    SheetCells& cells;
    const SharedStrings& strings;
    const std::vector<Shown>& styles;
    bool date1904;
    const std::string& shown;
    uint32_t row = 0, column = 0;
    std::string type;
    Shown style = Shown::number;
    bool in_cell = false, in_v = false, in_inline = false;
    std::string v;
    RichText inline_text;

    Sheet(SheetCells& c, const SharedStrings& s, const std::vector<Shown>& st, bool d, const std::string& sh)
        : cells(c), strings(s), styles(st), date1904(d), shown(sh) {}

    void start(const char* name, const char** a) override {
        if (std::strcmp(name, "row") == 0) {
            const char* r = xml_attribute(a, "r");
            const unsigned long n = r != nullptr ? std::strtoul(r, nullptr, 10) : 0;
            // A missing or out-of-range row number continues from the previous row. The column
            // goes back to 0, so a first cell without a reference becomes column 1.
            row = n >= 1 && n <= 1048576 ? static_cast<uint32_t>(n) : row + 1;
            column = 0;
        } else if (std::strcmp(name, "c") == 0) {
            const char* r = xml_attribute(a, "r");
            const uint32_t c = r != nullptr ? column_of_reference(r) : 0;
            column = c > 0 ? c : column + 1;
            const char* t = xml_attribute(a, "t");
            // A cell without a t attribute is a number.
            type = t != nullptr ? t : "n";
            const char* s = xml_attribute(a, "s");
            const unsigned long index = s != nullptr ? std::strtoul(s, nullptr, 10) : 0;
            // A style index outside the table read from the styles part shows as a number.
            style = index < styles.size() ? styles[index] : Shown::number;
            in_cell = true;
            v.clear();
            inline_text.text.clear();
        } else if (in_cell && std::strcmp(name, "v") == 0) {
            in_v = true;
        } else if (in_cell && std::strcmp(name, "is") == 0) {
            in_inline = true;
        } else if (in_inline) {
            inline_text.start(name);
        }
    }

    void end(const char* name) override {
        if (std::strcmp(name, "v") == 0) {
            in_v = false;
        } else if (std::strcmp(name, "is") == 0) {
            in_inline = false;
        } else if (in_inline) {
            inline_text.end(name);
        } else if (std::strcmp(name, "c") == 0 && in_cell) {
            in_cell = false;
            // The cell's text is written into the buffer that SheetCells hands out. A false from
            // end_value sets done; read_xlsx's declaration says reading stops one past max_rows.
            value_into(cells.value());
            if (!cells.end_value(row, column)) done = true;
        }
    }

    void text(const char* s, int n) override {
        if (in_v) v.append(s, static_cast<size_t>(n));
        else if (in_inline) inline_text.take(s, n);
    }

    void value_into(std::string& out) {
        // A shared string index must be all digits and within the table. Otherwise the import is
        // refused with the cell's row:column.
        if (type == "s") {
            char* end = nullptr;
            const unsigned long i = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || !strings.get(i, out))
                throw Refusal(console::format_text(_("%s:%u:%u: a shared string %s that the workbook does not have"),
                                                   shown.c_str(), row, column, v.c_str()));
        } else if (type == "inlineStr") {
            append_unescaped(out, inline_text.text);
        } else if (type == "str" || type == "e") {
            append_unescaped(out, v);
        } else if (type == "b") {
            // An empty boolean stays empty; "0" becomes FALSE and any other value TRUE.
            if (!v.empty()) out += v == "0" ? "FALSE" : "TRUE";
        } else if (type == "d") {
            out += iso_of_date_text(v);
        } else if (!v.empty()) {
            double value = 0;
            // Numbers in a number style, text that does not parse, negatives and values above
            // 2958466 keep their general number text. Only the rest are read as serial days.
            if (style == Shown::number || !console::parse_decimal(v.c_str(), v.c_str() + v.size(), value) ||
                value < 0 || value > 2958466.0) {
                out += number_text_of(v);
                return;
            }
            // Rounds to whole seconds: 0.5 days is 43200 seconds, which a time style shows as
            // noon.
            int64_t seconds = std::llround(value * 86400.0);
            if (style == Shown::time) {
                out += iso_time(seconds);
                return;
            }
            int64_t days = seconds / 86400;
            // Serial 60 in the 1900 system is a day that does not exist, so days_from_civil cannot
            // give it and it is written as text.
            if (!date1904 && days == 60) {  // the 29th of February of 1900 that was not
                out += "1900-02-29";
                return;
            }
            // In the 1900 system, serials below 60 count from 1899-12-31 and those above 60 from
            // 1899-12-30, which absorbs the missing day. So serial 1 is 1900-01-01, 59 is
            // 1900-02-28 and 61 is 1900-03-01. In the 1904 system serial 0 is 1904-01-01. The
            // seconds left over pass the time of day to iso_date.
            days += date1904 ? days_from_civil(1904, 1, 1) : days_from_civil(1899, 12, days < 60 ? 31 : 30);
            out += iso_date(days, static_cast<int>(seconds % 86400));
        }
    }
};

}  // namespace

void read_xlsx(const std::string& bytes, const std::string& shown, const std::string& wanted, size_t max_rows,
               TableBuilder& builder) {
    // The parts are read in a fixed order. The root relationships name the workbook part, the
    // workbook lists its sheets, and the workbook's own relationships map sheet ids to parts and
    // locate the strings and styles.
    ZipXmlInput zip(bytes, shown, "xlsx");
    Relationships root;
    zip.parse("_rels/.rels", root);
    const std::string workbook_part = part_name("", root.by_type("/officeDocument"));
    Workbook workbook;
    zip.parse(workbook_part, workbook);
    Relationships links;
    zip.parse(rels_of(workbook_part), links);
    const std::string folder = folder_of(workbook_part);

    // When no sheet name is wanted, the first sheet in workbook order is taken.
    size_t chosen = 0;
    if (workbook.names.empty()) throw Refusal(console::format_text(_("%s: the workbook has no sheet"), shown.c_str()));
    if (!wanted.empty()) {
        chosen = workbook.names.size();
        // The loop stops at the first match, so with duplicate names the first sheet wins. chosen
        // equal to the count means no sheet matched.
        for (size_t i = 0; i < workbook.names.size() && chosen == workbook.names.size(); ++i)
            if (workbook.names[i] == wanted) chosen = i;
        if (chosen == workbook.names.size())
            throw Refusal(console::format_text(_("%s: no sheet named %s"), shown.c_str(), wanted.c_str()));
    }
    const std::string target = links.by_id(workbook.ids[chosen]);
    const std::string sheet_part = part_name(folder, target);
    // An id with no relationship, or a target missing from the archive, is refused rather than
    // read as an empty sheet.
    if (target.empty() || !zip.has(sheet_part))
        throw Refusal(console::format_text(_("%s: sheet %s is not in the workbook"), shown.c_str(),
                                           workbook.names[chosen].c_str()));
    // A target whose path contains "chartsheet" is taken as a chart and refused.
    if (sheet_part.find("chartsheet") != std::string::npos)
        throw Refusal(console::format_text(_("%s: sheet %s is a chart, not a table"), shown.c_str(),
                                           workbook.names[chosen].c_str()));

    SharedStrings strings;
    const std::string strings_target = links.by_type("/sharedStrings");
    // Shared strings and styles are optional. Without a strings part every s cell is refused, and
    // without a styles part every number keeps its number text.
    if (!strings_target.empty()) zip.parse(part_name(folder, strings_target), strings, true);
    Styles styles;
    const std::string styles_target = links.by_type("/styles");
    if (!styles_target.empty()) zip.parse(part_name(folder, styles_target), styles, true);
    // This is built before the sheet is parsed because Sheet keeps a reference to it for the whole
    // parse.
    const std::vector<Shown> shown_styles = styles.shown();

    SheetCells cells(shown, max_rows);
    Sheet sheet(cells, strings, shown_styles, workbook.date1904, shown);
    zip.parse(sheet_part, sheet);
    // Assigning fresh empty objects, unlike clear(), releases their storage before the cells are
    // fed to the builder.
    strings.all = std::string();  // the values are in the cells now
    strings.ends = std::vector<uint32_t>();
    cells.feed(builder);
}

}  // namespace korvalis_data

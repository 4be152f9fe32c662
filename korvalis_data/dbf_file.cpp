// dBase III through shapelib: the header checked here first (shapelib
// trusts its lengths), the bytes held in memory behind shapelib's hooks.
#include "korvalis_data/dbf_file.h"


#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/format_libraries.h"
#include "korvalis_data/sheet_cells.h"

namespace korvalis_data {

namespace {

// The one file shapelib works on: the bytes of the input, or of the output
// being made. Any other name (the .cpg beside a file) does not exist.
struct MemoryFile {
    // The whole file as bytes, and `at` is the position shared by read, write, seek and tell.
    std::string bytes;
    size_t at = 0;
};
// The file memory_open hands out. A Handle points it at its own file on construction and clears it
// on destruction, so a Handle built while another lives takes it over.
MemoryFile* current = nullptr;

// Matches only a name ending in ".dbf" or ".DBF"; mixed case such as ".Dbf", or a name under 4
// bytes, does not match.
bool names_dbf(const char* name) {
    const size_t n = std::strlen(name);
    return n >= 4 && (std::strcmp(name + n - 4, ".dbf") == 0 || std::strcmp(name + n - 4, ".DBF") == 0);
}

// A null result tells shapelib the file is not there. Write access empties the bytes, and every
// open rewinds to the start.
SAFile memory_open(const char* name, const char* access) {
    if (current == nullptr || !names_dbf(name)) return nullptr;
    if (access[0] == 'w') current->bytes.clear();
    current->at = 0;
    return reinterpret_cast<SAFile>(current);
}

// Reads only whole items that fit in what remains after `at`: with 10 bytes, `at` 4, size 4 and
// count 3, (10-4)/4 = 1 item of 4 bytes is copied and `at` becomes 8.
SAOffset memory_read(void* p, SAOffset size, SAOffset count, SAFile file) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    if (size == 0) return 0;
    const SAOffset whole = std::min<SAOffset>(count, (f->bytes.size() - std::min(f->at, f->bytes.size())) / size);
    std::memcpy(p, f->bytes.data() + f->at, whole * size);
    f->at += whole * size;
    return whole;
}

// Grows the bytes to fit; std::string::resize fills any gap left by a seek past the end with zero
// bytes. It always reports every item written.
SAOffset memory_write(void* p, SAOffset size, SAOffset count, SAFile file) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    const size_t n = size * count;
    if (f->at + n > f->bytes.size()) f->bytes.resize(f->at + n);
    std::memcpy(&f->bytes[f->at], p, n);
    f->at += n;
    return count;
}

// A position past the end is allowed: a later read returns 0 items and a write zero-fills up to
// it. The result is always 0.
SAOffset memory_seek(SAFile file, SAOffset offset, int whence) {
    auto* f = reinterpret_cast<MemoryFile*>(file);
    const size_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->bytes.size() : 0;
    f->at = base + offset;
    return 0;
}

SAOffset memory_tell(SAFile file) { return reinterpret_cast<MemoryFile*>(file)->at; }
// Flush, close and remove do nothing, so the bytes stay in MemoryFile after DBFClose for
// dbf_of_database to take.
int memory_flush(SAFile) { return 0; }
int memory_close(SAFile) { return 0; }
int memory_remove(const char*) { return 0; }
void memory_error(const char*) {}
double memory_atof(const char* s) { return std::strtod(s, nullptr); }

// Starts from shapelib's default hooks, so any hook not replaced keeps its default, then routes
// file input and output to the memory file.
SAHooks memory_hooks() {
    SAHooks h;
    shp_library().SASetupDefaultHooks(&h);
    h.FOpen = memory_open;
    h.FRead = memory_read;
    h.FWrite = memory_write;
    h.FSeek = memory_seek;
    h.FTell = memory_tell;
    h.FFlush = memory_flush;
    h.FClose = memory_close;
    h.Remove = memory_remove;
    h.Error = memory_error;
    h.Atof = memory_atof;
    return h;
}

// DBFClose runs in the destructor body while `file` is still alive, since the hooks it calls write
// through a pointer to it.
struct Handle {
    MemoryFile file;
    DBFHandle dbf = nullptr;
    Handle() { current = &file; }
    ~Handle() {
        if (dbf != nullptr) shp_library().DBFClose(dbf);
        current = nullptr;
    }
};

// A little-endian 16-bit value from two bytes; the caller keeps at + 1 inside the string. For
// example, bytes 0x21 0x01 give 0x0121 = 289.
unsigned little16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The header as shapelib will read it, checked against the file: the field
// descriptors up to their terminator, each field's width adding up to the
// record length, and every record counted there in the file.
void check_header(const std::string& b, const std::string& shown) {
    const auto broken = [&](const char* why) {
        return Refusal(console::format_text(_("%s: not a dBase file (%s)"), shown.c_str(), why));
    };
    // 32 bytes of fixed header plus at least the descriptors' terminator.
    if (b.size() < 33) throw broken(_("shorter than a header"));
    // Only the low three bits are compared, so a byte such as 0x83 passes as version 3.
    const unsigned version = static_cast<unsigned char>(b[0]) & 0x07;
    if (version != 3 && version != 4 && version != 5) throw broken(_("an unknown version byte"));
    // A 32-bit record count at offset 4, then 16-bit header and record lengths at offsets 8 and
    // 10.
    const size_t records = little16(b, 4) | static_cast<size_t>(little16(b, 6)) << 16;
    const size_t header = little16(b, 8), record = little16(b, 10);
    if (header < 33 || header > b.size()) throw broken(_("a header length past the file"));
    // Width starts at 1 for the deletion-flag byte that begins each record: fields of width 10 and
    // 5 need a record length of 16.
    size_t fields = 0, width = 1;
    // Descriptors are 32 bytes each from offset 32, read until a 0x0D terminator or the header's
    // last byte; each field's width is the descriptor's byte 16.
    while (32 + 32 * fields < header - 1 && b[32 + 32 * fields] != '\x0D') {
        const size_t at = 32 + 32 * fields;
        if (at + 32 > header) throw broken(_("a field descriptor past the header"));
        const unsigned w = static_cast<unsigned char>(b[at + 16]);
        if (w == 0) throw broken(_("a field of width 0"));
        width += w;
        ++fields;
    }
    if (fields == 0) throw broken(_("no fields"));
    // shapelib counts the fields by the header's length.
    if (header < 32 + 32 * fields + 1 || (header - 32) / 32 != fields)
        throw broken(_("a header length that does not fit its fields"));
    if (width != record) throw broken(_("a record length that is not the sum of the field widths"));
    // Record is at least 2 here, so the division is defined. A 1000-byte file with header 97 and
    // record 16 holds at most (1000-97)/16 = 56 records.
    if (records > (b.size() - header) / record) throw broken(_("fewer records than its header counts"));
}

const TextEncoding* encoding_of_mark(uint8_t mark) {
    // 0x57 is "ANSI": the Windows code page of the machine that wrote the
    // file, for Hungarian Windows cp1250.
    if (mark == 0x57) return find_encoding("cp1250");
    // Any other mark is looked up in the shared table and may give nullptr.
    return encoding_of_dbf_mark(mark);
}

// read_dbf starts at 32, so the binary fixed header is not checked, but field names and records
// are.
bool all_ascii(const std::string& b, size_t from) {
    for (size_t i = from; i < b.size(); ++i)
        if (static_cast<unsigned char>(b[i]) >= 0x80) return false;
    return true;
}

}  // namespace

void read_dbf(const std::string& bytes, const std::string& shown, const TextEncoding* given, TableBuilder& builder) {
    // Checked first, which also guarantees byte 29 exists.
    check_header(bytes, shown);
    const auto mark = static_cast<uint8_t>(bytes[29]);
    // The encoding comes from --encoding, else from the header's mark, else UTF-8, which is chosen
    // below only for a file that is all ASCII.
    const TextEncoding* encoding = given != nullptr ? given : encoding_of_mark(mark);
    if (encoding == nullptr) {
        if (!all_ascii(bytes, 32)) {
            if (mark == 0)
                throw Refusal(console::format_text(_("%s: the header names no code page; give it with --encoding "
                                                     "(cp852 for DOS, cp1250 for Windows)"),
                                                   shown.c_str()));
            throw Refusal(console::format_text(_("%s: the header names code page mark 0x%02X, which is not known here; "
                                                 "give the code page with --encoding"),
                                               shown.c_str(), mark));
        }
        // Pure ASCII reads the same in UTF-8, so no code page is needed.
        encoding = &utf8_encoding();
    }
    if (is_utf16(*encoding)) throw UsageError(_("a dBase file is not in UTF-16"));
    Handle h;
    // The Handle is constructed first, so `current` already points at this copy when DBFOpenLL
    // opens it; "in.dbf" only has to end in .dbf.
    h.file.bytes = bytes;
    SAHooks hooks = memory_hooks();
    h.dbf = shp_library().DBFOpenLL("in.dbf", "rb", &hooks);
    if (h.dbf == nullptr) throw Refusal(console::format_text(_("%s: not a dBase file"), shown.c_str()));
    const int fields = shp_library().DBFGetFieldCount(h.dbf), records = shp_library().DBFGetRecordCount(h.dbf);
    std::vector<char> types;
    size_t bad_at = 0;
    // Appends the converted text to the builder's value. On failure it cuts the value back to its
    // prior length and records a fault; record 0 is the heading row and fields count from 1.
    const auto decode = [&](const char* text, int record, int field) {
        std::string& out = builder.value();
        const size_t before = out.size();
        if (!to_utf8(*encoding, text, out, bad_at)) {
            out.resize(before);
            builder.fault(0, 0, console::format_text(_("record %d, field %d: a byte that is not %s"), record, field,
                                                     encoding->name));
        }
    };
    for (int f = 0; f < fields; ++f) {
        // Zero-filled, since shapelib writes the name into this buffer.
        char name[12] = {};
        int width = 0, decimals = 0;
        shp_library().DBFGetFieldInfo(h.dbf, f, name, &width, &decimals);
        const char type = shp_library().DBFGetNativeFieldType(h.dbf, f);
        if (type == 'M' || type == 'B' || type == 'G' || type == 'P')
            throw Refusal(console::format_text(_("%s: field %s is a memo (its text is in another file); the import "
                                                 "reads C, N, F, D and L fields"),
                                               shown.c_str(), name));
        types.push_back(type);
        // Each field name becomes a heading value.
        decode(name, 0, f + 1);
        builder.end_value(0, 0);
    }
    builder.end_row(0);
    for (int r = 0; r < records; ++r) {
        // Deleted records are skipped and never reach the builder.
        if (shp_library().DBFIsRecordDeleted(h.dbf, r)) continue;
        for (int f = 0; f < fields; ++f) {
            const char* v = shp_library().DBFReadStringAttribute(h.dbf, r, f);
            if (v == nullptr) v = "";
            // Eight digits become ISO text, so 12345678 gives 1234-56-78; a blank or malformed
            // date falls through to decode below.
            if (types[static_cast<size_t>(f)] == 'D' && std::strlen(v) == 8 && std::strspn(v, "0123456789") == 8) {
                builder.value() += std::string(v, 4) + "-" + std::string(v + 4, 2) + "-" + std::string(v + 6, 2);
            } else if (types[static_cast<size_t>(f)] == 'L') {
                // The OR with 0x20 folds ASCII upper case to lower. An empty value, or a mark such
                // as '?', adds nothing and leaves the value empty.
                const char c = static_cast<char>(*v | 0x20);
                if (c == 't' || c == 'y') builder.value() += "T";
                else if (c == 'f' || c == 'n') builder.value() += "F";
            } else {
                decode(v, r + 1, f + 1);
            }
            builder.end_value(0, 0);
        }
        // Stops once the builder has enough rows.
        if (!builder.end_row(0)) break;
    }
}

namespace {

// A heading as a dBase field name: Hungarian letters without their
// accents, upper case, other signs '_', a letter first, at most 10.
std::string field_name(const std::string& utf8) {
    // Each accented letter maps to the plain upper-case letter at the same index in `plain`.
    static const char* const accented[] = {"á", "é", "í", "ó", "ö", "ő", "ú", "ü", "ű",
                                           "Á", "É", "Í", "Ó", "Ö", "Ő", "Ú", "Ü", "Ű"};
    static const char plain[] = "AEIOOOUUUAEIOOOUUU";
    std::string name;
    // Stops as soon as the name has 10 characters, whatever is left.
    for (size_t i = 0; i < utf8.size() && name.size() < 10;) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // ASCII letters and digits are upper-cased, and any other ASCII sign such as a space
            // becomes '_'.
            name.push_back(std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_');
            ++i;
            continue;
        }
        // The length of the UTF-8 sequence comes from its lead byte, and a stray continuation byte
        // counts as 1; a character not in the list becomes '_'.
        size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        char letter = '_';
        for (size_t k = 0; k < sizeof accented / sizeof accented[0]; ++k)
            if (utf8.compare(i, n, accented[k]) == 0) letter = plain[k];
        name.push_back(letter);
        i += n;
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    // A name starting with a digit or '_' gets an F in front and is cut back to 10: "1 sor" gives
    // F1_SOR.
    if (!name.empty() && !(name[0] >= 'A' && name[0] <= 'Z')) name = ("F" + name).substr(0, 10);
    return name;
}

}  // namespace

std::string dbf_of_database(bool keep_blanks, const TextEncoding* encoding) {
    if (encoding == nullptr) encoding = find_encoding("cp852");
    if (is_utf16(*encoding)) throw UsageError(_("a dBase file is not written in UTF-16"));
    const int fields = Database::layout.field_count;
    // Every value in the code page first: the widths are the bytes of the
    // longest, and a character the page lacks refuses the export.
    std::vector<std::string> values;
    values.reserve(static_cast<size_t>(Database::row_count) * fields);
    std::vector<int> widths(static_cast<size_t>(fields));
    // Fields count from 1 in the layout. Each width starts at the field's length (at least 1) and
    // grows to the longest converted value, up to 254 bytes: length 20 with a 31-byte value gives
    // 31.
    for (int f = 1; f <= fields; ++f) widths[f - 1] = std::max<int>(1, Database::layout.lengths[f]);
    size_t bad_at = 0;
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r)
        for (int f = 1; f <= fields; ++f) {
            const std::string utf8 = exported_value(Database::rows[r].field_text(f), keep_blanks);
            std::string out;
            // One value the code page cannot hold refuses the whole export.
            if (!from_utf8(*encoding, utf8, out, bad_at))
                throw Refusal(console::format_text(_("row %d, field %d: \"%s\" holds a character that %s lacks"),
                                                   static_cast<int>(r), f, utf8.c_str(), encoding->name));
            widths[f - 1] = std::min(254, std::max<int>(widths[f - 1], static_cast<int>(out.size())));
            // Values are stored row by row, field by field, the order the writing loop below reads
            // them back with `i`.
            values.push_back(std::move(out));
        }

    Handle h;
    SAHooks hooks = memory_hooks();
    // shapelib's form for naming the language driver mark to write into the header.
    const std::string code_page = "LDID/" + std::to_string(encoding->dbf_mark);
    h.dbf = shp_library().DBFCreateLL("out.dbf", code_page.c_str(), &hooks);
    if (h.dbf == nullptr) throw Refusal(_("dBase: cannot start the file"));
    std::vector<std::string> names;
    for (int f = 1; f <= fields; ++f) {
        std::string name = field_name(exported_value(Database::layout.headings[f], false));
        if (name.empty()) name = "FIELD" + std::to_string(f);
        // A repeated name gets _2, _3 and so on, cut to stay within 10; a second ABCDEFGHIJ
        // becomes ABCDEFGH_2. The loop repeats while the suffixed name is still taken.
        for (int n = 2; std::find(names.begin(), names.end(), name) != names.end(); ++n) {
            const std::string suffix = "_" + std::to_string(n);
            name = name.substr(0, std::min(name.size(), 10 - suffix.size())) + suffix;
        }
        names.push_back(name);
        if (shp_library().DBFAddNativeFieldType(h.dbf, name.c_str(), 'C', widths[f - 1], 0) < 0)
            throw Refusal(_("dBase: cannot add a field"));
    }
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_year counts from 1900 and is capped at 255 to fit its one byte.
    shp_library().DBFSetLastModifiedDate(h.dbf, std::min(today.tm_year, 255), today.tm_mon + 1, today.tm_mday);
    size_t i = 0;
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        // Records count from 0 whatever first_row is.
        const int record = static_cast<int>(r - Database::first_row);
        for (int f = 0; f < fields; ++f)
            if (!shp_library().DBFWriteStringAttribute(h.dbf, record, f, values[i++].c_str()))
                throw Refusal(_("dBase: cannot write a record"));
    }
    // Closed here, before the bytes are taken, so shapelib writes out what it still holds through
    // the hooks. Clearing dbf keeps the Handle's destructor from closing it again.
    shp_library().DBFClose(h.dbf);
    h.dbf = nullptr;
    return std::move(h.file.bytes);
}

}  // namespace korvalis_data

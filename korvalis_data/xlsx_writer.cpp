// .xlsx export through libxlsxwriter, in its constant-memory mode (each
// row goes out to its temporary file as it is written, strings inline).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/text/translation.h"
#include "korvalis/model/database.h"
#include "korvalis_data/code_page_text.h"
#include "korvalis_data/commands.h"
#include "korvalis_data/format_libraries.h"
#include "korvalis_data/sheet_cells.h"
#include "korvalis_data/workbook_files.h"

namespace korvalis_data {

namespace {

struct Workbook {
    lxw_workbook* book = nullptr;
    ~Workbook() {
        // Closing is the only way to free it; an abandoned one writes into
        // a temporary file that goes anyway.
        if (book != nullptr) xlsx_library().workbook_close(book);
    }
};

}  // namespace

void write_xlsx_file(bool keep_blanks, const std::string& disk_path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    Workbook w;
    w.book = xlsx_library().workbook_new_opt(disk_path.c_str(), &options);
    if (w.book == nullptr) throw Refusal(_("xlsx: cannot start the workbook"));
    const std::string name = exported_value(Database::identifier, false);
    lxw_worksheet* sheet = xlsx_library().workbook_add_worksheet(w.book, name.empty() ? nullptr : name.c_str());
    if (sheet == nullptr) sheet = xlsx_library().workbook_add_worksheet(w.book, nullptr);
    // Text format ("@"): what is typed into the columns later stays text,
    // as the fields are.
    lxw_format* text = xlsx_library().workbook_add_format(w.book);
    xlsx_library().format_set_num_format_index(text, 49);
    lxw_format* heading = xlsx_library().workbook_add_format(w.book);
    xlsx_library().format_set_num_format_index(heading, 49);
    xlsx_library().format_set_bold(heading);
    // A number's own format, General: without one the cell would take the
    // column's text format, and a spreadsheet would hold it as text.
    lxw_format* general = xlsx_library().workbook_add_format(w.book);
    xlsx_library().format_set_num_format(general, "General");

    const int fields = Database::layout.field_count;
    for (int f = 1; f <= fields; ++f) {
        const std::string h = exported_value(Database::layout.headings[f], keep_blanks);
        const double width = std::min(80, std::max<int>(Database::layout.lengths[f], 8) + 2);
        xlsx_library().worksheet_set_column(sheet, static_cast<lxw_col_t>(f - 1), static_cast<lxw_col_t>(f - 1), width, text);
        xlsx_library().worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(f - 1), h.c_str(), heading);
    }
    double number = 0;
    for (int32_t r = Database::first_row; r <= Database::row_count; ++r) {
        const auto row = static_cast<lxw_row_t>(r - Database::first_row + 1);
        for (int f = 1; f <= fields; ++f) {
            const std::string v = exported_value(Database::rows[r].field_text(f), keep_blanks);
            const auto column = static_cast<lxw_col_t>(f - 1);
            lxw_error e = LXW_NO_ERROR;
            if (v.empty()) continue;
            if (is_plain_number(v, &number))
                e = xlsx_library().worksheet_write_number(sheet, row, column, number, general);
            else
                e = xlsx_library().worksheet_write_string(sheet, row, column, v.c_str(), text);
            if (e != LXW_NO_ERROR) throw Refusal(std::string("xlsx: ") + xlsx_library().lxw_strerror(e));
        }
    }
    lxw_workbook* book = w.book;
    w.book = nullptr;
    const lxw_error e = xlsx_library().workbook_close(book);
    if (e != LXW_NO_ERROR) throw Refusal(std::string("xlsx: ") + xlsx_library().lxw_strerror(e));
}

std::string xlsx_of_database(bool keep_blanks) {
    // The library writes a named file: a private temporary one, read back.
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/korvalis-data-XXXXXX";
    const int fd = mkstemp(&path[0]);
    if (fd < 0) throw Refusal(_("xlsx: cannot make a temporary file"));
    struct Gone {
        const std::string& path;
        int fd;
        ~Gone() {
            close(fd);
            unlink(path.c_str());
        }
    } gone{path, fd};
    write_xlsx_file(keep_blanks, path);
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    lseek(fd, 0, SEEK_SET);
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    if (n < 0) throw Refusal(_("xlsx: cannot read the temporary file back"));
    return bytes;
}

}  // namespace korvalis_data

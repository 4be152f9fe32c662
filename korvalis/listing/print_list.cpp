// The printed list and its page headings. Nothing is drawn on the screen
// while printing but the help rows; a key typed meanwhile is read and,
// unless it is Esc or a capital N, ignored. Each list is one printer job.
#include "korvalis/listing/print_list.h"

#include <string>

#include "console/console.h"
#include "console/input/keys.h"
#include "korvalis/model/database.h"
#include "korvalis/listing/filtered_view.h"
#include "korvalis/listing/listing_texts.h"
#include "korvalis/model/printer_codes.h"
#include "korvalis/screen/io_error.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/menu_state.h"

namespace {

namespace ascii = console::ascii;
constexpr uint8_t key_capital_n = 'N';

constexpr int heading_width = 79;
constexpr int title_column = 30;

// What a list keeps while it runs.
struct PrintedList {
    ListKind kind = ListKind::full;
    int page = 1;
    int lines = 0;  // lines on the current page
    std::string date;
    std::string header;
    std::string headings;
};

void print_page_heading(PrintedList& list) {
    const std::string t = page_heading_line(list.date, list.page, list.kind);
    if (list.page > 1) printer_control(printer_form_feed);
    print_line(t);
    print_line(list.header);
    print_line("");
    print_line(list.headings);
    print_line(std::string(row_width, '-'));
    list.lines = printed_heading_lines;
    ++list.page;
}

}  // namespace

std::string printed_date(const console::Date& date) {
    return std::to_string(date.year) + "." + std::to_string(date.month) + "." +
           std::to_string(date.day) + ".";
}

std::string page_heading_line(const std::string& date, int page, ListKind kind) {
    const std::string tail = std::to_string(page) + std::string(ListingTexts::page_suffix);
    std::string t = date;
    if (t.size() + tail.size() < heading_width) t.append(heading_width - t.size() - tail.size(), ' ');
    t += tail;
    std::string_view title;
    if (kind == ListKind::mask_filtered) title = ListingTexts::mask_title;
    if (kind == ListKind::range_filtered) title = ListingTexts::range_title;
    if (!title.empty()) t.replace(title_column - 1, title.size(), title);
    return t;
}

std::string centred_header(const std::string& header) {
    const std::string h = header.substr(0, row_width);
    return std::string((row_width - h.size()) / 2, ' ') + h;
}

std::string headings_line() {
    const FieldLayout& layout = Database::layout;
    std::string line;
    for (int i = 1; i <= layout.field_count && i <= max_fields; ++i) {
        std::string h = layout.headings[i].substr(0, layout.lengths[i]);
        h.resize(layout.lengths[i], ' ');
        if (i > 1) line += static_cast<char>(field_separator);
        line += h;
    }
    return line;
}

void print_list(ListKind kind) {
    PrintedList list;
    list.kind = kind;
    // The help rows first: a printer that holds the very first bytes shows
    // them while the list waits for it.
    set_help(3, 23);
    printer_control(printer_reset);
    list.header = centred_header(Database::header);
    list.headings = headings_line();
    list.date = printed_date(console::today());
    list.page = 1;
    print_page_heading(list);
    int32_t r = Database::first_row - 1;
    while (r < Database::row_count && io_error == 0 && last_key.code != ascii::esc &&
           last_key.code != key_capital_n) {
        ++list.lines;
        r = FilteredView::mask_on ? next_match(r) : r + 1;
        print_line(Database::rows[r].text(row_width));
        if (list.lines >= printed_heading_lines + printed_rows_per_page) print_page_heading(list);
        if (console::key_available()) wait_key();
    }
    printer_control(printer_form_feed);
    end_print_job();
}

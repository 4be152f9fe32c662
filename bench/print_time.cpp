// korvalis-print over a list of 5000 rows (84 pages) printed by korvalis's
// own list code on the headless PC: the time from the bytes to the PDF and
// to the text, and the size of the PDF. Each is run seven times; the median
// is held against the target (the machine may be busy with other work), the
// fastest and the slowest are shown beside it.
//
// bench_print_time [PDF_FILE] (writes the PDF there for a look); exits 1
// when a target is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/text/glyphs.h"
#include "console/headless/headless.h"
#include "korvalis/model/database.h"
#include "korvalis/listing/print_list.h"
#include "korvalis_print/page_pdf.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"

namespace {

constexpr int rows = 5000;
constexpr int runs = 7;

// Four fields of Hungarian names, years, titles and places; every row
// differs, and every field is filled, as in a real library.
void fill() {
    const int lengths[] = {22, 6, 30, 18};
    Database::layout.field_count = 4;
    const char* headings[] = {"Szerző", "Év", "Cím", "Hely"};
    for (int i = 0; i < 4; ++i) {
        Database::layout.lengths[i + 1] = static_cast<uint8_t>(lengths[i]);
        std::string h = console::utf8_to_cp437(headings[i]);
        h.resize(static_cast<size_t>(lengths[i]), ' ');
        Database::layout.headings[i + 1] = h;
    }
    Database::layout.compute_starts();
    Database::header = console::utf8_to_cp437("Árvíztűrő tükörfúrógép könyvtár");
    const char* names[] = {"Ördög Ödön", "Kovács Ágnes", "Szűcs Éva", "Tóth Ütő", "Nagy Béla"};
    const char* titles[] = {"Tükörfúrógép és társai", "A hűség napja", "Árvíz őre", "Öt év", "Ünnep"};
    const char* places[] = {"Győr", "Pécs", "Kőszeg", "Fűzfő", "Eger"};
    Database::clear_rows();
    for (int r = 1; r <= rows; ++r) {
        Database::current_row = Database::row_count = r;
        Database::allocate_row(r);
        Row row = Database::blank_row();
        const std::string fields[] = {names[r % 5] + std::string(" ") + std::to_string(r),
                                      std::to_string(1800 + r % 220), titles[(r / 5) % 5],
                                      places[(r / 25) % 5]};
        for (int f = 0; f < 4; ++f) {
            const std::string text = console::utf8_to_cp437(fields[f]);
            for (size_t k = 0; k < text.size() && k < static_cast<size_t>(lengths[f]); ++k)
                row.at(Database::layout.starts[f + 1] + static_cast<int>(k)) = static_cast<uint8_t>(text[k]);
        }
        Database::rows[r] = row;
    }
    Database::first_row = 1;
    Database::current_row = 1;
}

struct Times {
    double fastest, median, slowest;
};

Times time_ms(const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return Times{ms.front(), ms[ms.size() / 2], ms.back()};
}

bool report(const char* what, double value, const char* unit, double target, const char* extra = "") {
    const bool ok = value < target;
    std::printf("%-28s %9.2f %-2s (target below %.0f %s) %s %s\n", what, value, unit, target, unit,
                ok ? "ok" : "MISSED", extra);
    return ok;
}

bool report(const char* what, const Times& t, double target) {
    char extra[80];
    std::snprintf(extra, sizeof extra, "[fastest %.2f, slowest %.2f]", t.fastest, t.slowest);
    return report(what, t.median, "ms", target, extra);
}

}  // namespace

int main(int argc, char** argv) {
    headless::reset();
    fill();
    print_list(ListKind::full);
    const std::string stream = headless::printer_output();

    std::string text, pdf;
    size_t pages = 0;
    const Times text_ms = time_ms([&] { text = korvalis_print::pages_text(korvalis_print::interpret(stream)); });
    std::string failure;
    const Times pdf_ms = time_ms([&] {
        const std::vector<korvalis_print::Page> p = korvalis_print::interpret(stream);
        pages = p.size();
        pdf.clear();
        std::string warning;
        failure = korvalis_print::write_pdf(
            p, korvalis_print::Paper::a4,
            [&](const unsigned char* d, unsigned n) {
                pdf.append(reinterpret_cast<const char*>(d), n);
                return true;
            },
            warning);
    });
    if (!failure.empty()) {
        std::fprintf(stderr, "bench_print_time: %s\n", failure.c_str());
        return 1;
    }
    if (argc > 1) {
        if (FILE* f = std::fopen(argv[1], "wb")) {
            std::fwrite(pdf.data(), 1, pdf.size(), f);
            std::fclose(f);
        }
    }

    std::printf("%d rows: a stream of %zu bytes, %zu pages, text of %zu bytes\n", rows, stream.size(), pages,
                text.size());
    bool ok = true;
    ok &= report("5000-row list to text", text_ms, 20);
    ok &= report("5000-row list to PDF", pdf_ms, 1000);
    ok &= report("size of the PDF", static_cast<double>(pdf.size()) / 1024, "KB", 1024);
    return ok ? 0 : 1;
}

// Time of the listing commands' work over 5000 rows: the sort by one field
// (both orders, random and already sorted rows), the count of a one-letter
// text in full rows, and a printed list of every row sent to a file target
// through the printer channel of the terminal build.
//
// bench_listing_time [PRINTER_FILE]; exits 1 when a target is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "console/files/printer.h"
#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/search.h"
#include "korvalis/listing/print_list.h"
#include "korvalis/listing/sort.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"

namespace {

// Every label below names 5000 rows as fixed text, so a change to this count leaves them wrong.
constexpr int rows = 5000;
// A fixed seed gives the same rows on every run of the program; each call of fill draws further
// along the sequence, so its rows differ from the previous call's.
std::mt19937 rng(7);

// Lengths go to indexes 1 to 4, and compute_starts must run after them to derive each field's
// start.
void lay_out() {
    const int lengths[] = {20, 15, 10, 30};
    Database::layout.field_count = 4;
    for (int i = 0; i < 4; ++i) {
        Database::layout.lengths[i + 1] = static_cast<uint8_t>(lengths[i]);
        Database::layout.headings[i + 1] = "Mezo " + std::to_string(i + 1);
    }
    Database::layout.compute_starts();
    Database::header = "Teljesitmenymeres";
}

// Rows whose every column outside the separators holds a letter, a digit
// or an accented letter.
void fill() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                  "\x81\x82\x8F\x90\x93\x94\x96\x99\x9A\xA0\xA1\xA2\xA3";
    // sizeof counts the terminating zero byte, so the last index that can be picked is sizeof
    // letters - 2.
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    Database::clear_rows();
    for (int r = 1; r <= rows; ++r) {
        Database::current_row = Database::row_count = r;
        Database::allocate_row(r);
        Row row = Database::blank_row();
        for (int c = 1; c <= row_width; ++c)
            if (row.at(c) == ' ') row.at(c) = static_cast<uint8_t>(letters[pick(rng)]);
        Database::rows[r] = row;
    }
    // Fill moves current_row along with each row, so both are set back to the first row before the
    // timed work.
    Database::first_row = 1;
    Database::current_row = 1;
}

double time_ms(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The slowest of a few runs, each on freshly prepared rows.
double worst_of(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    // With zero runs the result stays 0 and passes any positive target.
    double worst = 0;
    for (int i = 0; i < runs; ++i) {
        // Preparation is outside time_ms, so only the work is measured.
        prepare();
        worst = std::max(worst, time_ms(work));
    }
    return worst;
}

bool report(const char* what, double ms, double target) {
    // The target is strict: a time equal to it counts as missed.
    const bool ok = ms < target;
    std::printf("%-50s %8.2f ms  (target below %.0f ms) %s\n", what, ms, target, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string printer_file = argc > 1 ? argv[1] : "/tmp/bench_listing_printer.prn";
    lay_out();
    bool ok = true;
    const SortKey by_field_2{Database::layout.starts[2], Database::layout.lengths[2]};

    for (const bool ascending : {true, false}) {
        const std::string order = ascending ? "ascending" : "descending";
        ok &= report(("sort 5000 random rows, " + order).c_str(),
                     worst_of(5, fill, [&] { sort_rows(by_field_2, ascending); }), 100);
        // The preparation sorts in the same order, so the timed sort gets rows already in order.
        ok &= report(("sort 5000 sorted rows, " + order).c_str(),
                     worst_of(5, [&] { fill(); sort_rows(by_field_2, ascending); },
                              [&] { sort_rows(by_field_2, ascending); }),
                     100);
        // Here the timed sort gets rows in the opposite order, for example descending rows when
        // ascending is measured.
        ok &= report(("sort 5000 rows sorted the other way, " + order).c_str(),
                     worst_of(5, [&] { fill(); sort_rows(by_field_2, !ascending); },
                              [&] { sort_rows(by_field_2, ascending); }),
                     100);
    }

    fill();
    long hits = 0;
    const double count_ms = worst_of(
        5,
        [] {
            // The search state is set afresh before each run, so every run counts from the start.
            SearchState::text = "A";
            SearchState::field = 0;
            SearchState::restart = true;
            SearchState::keep_row = true;
        },
        [&] {
            // Hits are reset inside the timed work, so the printed count is the last run's.
            hits = 0;
            while (find_next_match()) ++hits;
        });
    // keep_row is set back once the count is done, so the print below does not inherit it.
    SearchState::keep_row = false;
    ok &= report("count A in 5000 full rows (whole line)", count_ms, 20);
    std::printf("  (%ld occurrences)\n", hits);

    setenv("KORVALIS_PRINTER", printer_file.c_str(), 1);
    allocate_save_slots(5);
    const double print_ms = worst_of(
        5,
        [&] {
            // Removing the file before each run leaves the size read below as the last run's
            // output alone.
            std::remove(printer_file.c_str());
            last_key.code = 13;
        },
        [] {
            print_list(ListKind::full);
            // The close is inside the timed work, so writing out the file counts toward the
            // print's time.
            console::printer_close();
        });
    ok &= report("print 5000 rows to a file", print_ms, 100);
    if (FILE* f = std::fopen(printer_file.c_str(), "rb")) {
        // Seeking to the end makes ftell return the file's size in bytes.
        std::fseek(f, 0, SEEK_END);
        std::printf("  (%ld bytes written)\n", std::ftell(f));
        std::fclose(f);
    }
    std::remove(printer_file.c_str());
    release_save_slots();
    Database::clear_rows();
    return ok ? 0 : 1;
}

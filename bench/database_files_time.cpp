// Time of loading and of updating a database of 5000 rows, run as the user
// runs them on the headless console: the load after the file was chosen
// (the "Töltök!" window, the form file, 5000 records, the status row), and
// the update (the "Mentek!" window and the data file written to a temporary
// file, flushed to the disk, renamed over the old one, the folder synced).
// The files live in a fresh folder under the given one (default: the
// current directory, so that the flush reaches a real disk rather than a
// memory file system). Exits non-zero when a target is missed.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/headless/headless.h"
#include "korvalis/model/database.h"
#include "korvalis/database/database_load.h"
#include "korvalis/database/save_commands.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// 5000 rows in four fields (20, 28, 6, 8) with varied letters; both files
// written through the program's own writers.
void write_sample(const std::string& folder) {
    Database::clear_rows();
    Database::reset();
    Database::identifier = "NAGY";
    Database::header = "5000 sor";
    FieldLayout& layout = Database::layout;
    const int lengths[] = {20, 28, 6, 8};
    layout.field_count = 4;
    for (int i = 1; i <= 4; ++i) layout.lengths[i] = static_cast<uint8_t>(lengths[i - 1]);
    layout.compute_starts();
    uint32_t seed = 11;
    for (int r = 1; r <= max_rows; ++r) {
        Database::can_add_row();
        Database::current_row = Database::row_count = r;
        Database::add_blank_row();
        for (int f = 1; f <= 4; ++f)
            for (int k = 0; k < layout.lengths[f]; ++k) {
                seed = seed * 1103515245u + 12345u;
                Database::rows[r].at(layout.starts[f] + k) = static_cast<uint8_t>('a' + (seed >> 16) % 26);
            }
    }
    if (DatabaseFiles::write_form_attempt(folder + "/NAGY.KFO") != 0 ||
        DatabaseFiles::write_data_attempt(folder + "/NAGY.KDT") != 0) {
        std::fprintf(stderr, "cannot write the sample into %s\n", folder.c_str());
        std::exit(2);
    }
}

struct Figures {
    double median, worst;
};

Figures summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return Figures{ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string base = argc > 1 ? argv[1] : ".";
    std::string pattern = base + "/bench_dbfiles.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string folder = name.data();

    headless::reset(false);
    Settings::reset();
    screen_init();
    allocate_save_slots(5);
    write_sample(folder);

    constexpr int runs = 20;
    std::vector<double> load_ms, update_ms;
    for (int i = 0; i < runs; ++i) {
        Clock::time_point t0 = Clock::now();
        DatabaseFiles::load_chosen(folder + "/NAGY.KDT");
        load_ms.push_back(ms_since(t0));
        if (Database::row_count != max_rows || !Database::loaded) {
            std::fprintf(stderr, "the load did not give 5000 rows\n");
            return 2;
        }
        Database::rows[1 + i].at(1) = 'X';
        Database::data_changed = true;
        t0 = Clock::now();
        update_database();
        update_ms.push_back(ms_since(t0));
        if (Database::data_changed) {
            std::fprintf(stderr, "the update did not write\n");
            return 2;
        }
    }
    Database::clear_rows();
    release_save_slots();
    const std::string cleanup = "rm -rf '" + folder + "'";
    if (system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder.c_str());

    const Figures load = summary(load_ms);
    const Figures update = summary(update_ms);
    constexpr double target_ms = 50.0;
    std::printf("5000 rows (405000 bytes) in %s, %d runs each:\n", base.c_str(), runs);
    std::printf("  load:   median %6.2f ms, worst %6.2f ms (target below %.0f ms)\n", load.median,
                load.worst, target_ms);
    std::printf("  update: median %6.2f ms, worst %6.2f ms, flush included (target below %.0f ms)\n",
                update.median, update.worst, target_ms);
    const bool ok = load.median < target_ms && update.median < target_ms;
    if (!ok) std::printf("TARGET MISSED\n");
    return ok ? 0 : 1;
}

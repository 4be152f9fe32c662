// Time of the grid's search and replace over a full table of 5000 rows:
// a search that finds nothing (the first search after the dialog, and a
// find-next from the current row 1, over one field and over the whole
// line), and
// a replace-all without asking with one hit in every row, run as the user
// runs it (the dialog typed on the headless console, the grid's page
// jumps, the final warning). Exits non-zero when a target is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/headless/headless.h"
#include "korvalis/model/database.h"
#include "korvalis/model/remembered_inputs.h"
#include "korvalis/editing/grid.h"
#include "korvalis/editing/search.h"
#include "korvalis/screen/key_wait.h"
#include "korvalis/screen/screen.h"
#include "korvalis/screen/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// 5000 rows in nine fields of 7 (line width 72) with varied letters and
// the word "KIS" in field 5 of every row when asked.
void fill_table(bool with_hit) {
    Database::clear_rows();
    Database::reset();
    FieldLayout& layout = Database::layout;
    layout.field_count = 9;
    for (int i = 1; i <= 9; ++i) layout.lengths[i] = 7;
    layout.compute_starts();
    uint32_t seed = 7;
    for (int r = 1; r <= max_rows; ++r) {
        Database::can_add_row();
        Database::current_row = Database::row_count = r;
        Database::add_blank_row();
        Row& row = Database::rows[r];
        for (int f = 1; f <= 9; ++f)
            for (int k = 0; k < 7; ++k) {
                seed = seed * 1103515245u + 12345u;
                // Lower-case letters other than q, so that "qqq" never occurs.
                row.at(layout.starts[f] + k) = static_cast<uint8_t>('a' + (seed >> 16) % 16);
            }
        if (with_hit) {
            row.at(layout.starts[5]) = 'K';
            row.at(layout.starts[5] + 1) = 'I';
            row.at(layout.starts[5] + 2) = 'S';
        }
    }
    Database::current_row = 1;
}

struct Figures {
    double median, worst;
};

template <typename F>
Figures time_runs(int runs, F&& once) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(once());
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back()};
}

Figures search_without_hit(int field, bool restart) {
    SearchState::text = "QQQ";
    SearchState::field = static_cast<uint8_t>(field);
    SearchState::keep_row = false;
    return time_runs(51, [&] {
        SearchState::restart = restart;
        SearchState::position = 0;
        Database::current_row = 1;
        const auto t0 = Clock::now();
        const bool found = find_next_match();
        const double ms = ms_since(t0);
        if (found) std::printf("unexpected hit\n");
        return ms;
    });
}

// Ctrl+A typed as the user types it: field 5, no question, KIS by NAGY.
double replace_all_once() {
    fill_table(true);
    headless::reset();
    Settings::reset();
    screen_init();
    GridState::bar_row = grid_window_top;
    GridState::bar_column = 1;
    GridState::bar_width = Database::layout.lengths[1];
    Database::current_field = 1;
    draw_grid_headings();
    draw_grid_page();
    SearchState::ask_each = true;
    SearchState::field = 1;
    using headless::ext;
    using headless::key;
    headless::push({ext(81), ext(81), ext(81), ext(81), key(13), ext(81), key(13)});
    headless::type("kis");
    headless::push(key(13));
    headless::type("NAGY");
    headless::push({key(13), headless::after(200, key(' '))});
    const auto t0 = Clock::now();
    replace_command();
    const double ms = ms_since(t0);
    int replaced = 0;
    for (int r = 1; r <= Database::row_count; ++r)
        if (Database::rows[r].field_text(5).compare(0, 4, "NAGY") == 0) ++replaced;
    if (replaced != max_rows || Database::current_row != 1)
        std::printf("replace-all went wrong: %d rows replaced, ended on row %d\n", replaced,
                    Database::current_row);
    return ms;
}

}  // namespace

int main() {
    allocate_save_slots(5);
    fill_table(false);
    const Figures field_first = search_without_hit(5, true);
    const Figures line_first = search_without_hit(0, true);
    const Figures line_next = search_without_hit(0, false);
    const Figures replace = time_runs(5, replace_all_once);
    Database::clear_rows();

    std::printf("search, 5000 rows, no match (target < 5 ms)        median     worst\n");
    std::printf("  one field, first search from row 1          %8.3f ms %8.3f ms\n", field_first.median,
                field_first.worst);
    std::printf("  whole line, first search from row 1         %8.3f ms %8.3f ms\n", line_first.median,
                line_first.worst);
    std::printf("  whole line, find-next from row 1            %8.3f ms %8.3f ms\n", line_next.median,
                line_next.worst);
    std::printf("replace all without asking, 5000 hits (target < 200 ms)\n");
    std::printf("  dialog, 5000 replacements, return, warning  %8.3f ms %8.3f ms\n", replace.median,
                replace.worst);
    // Judged on the medians: a single run can meet a busy machine's
    // scheduler, which says nothing about the search.
    const bool ok = std::max({field_first.median, line_first.median, line_next.median}) < 5.0 &&
                    replace.median < 200.0;
    std::printf(ok ? "targets met\n" : "TARGET MISSED\n");
    return ok ? 0 : 1;
}

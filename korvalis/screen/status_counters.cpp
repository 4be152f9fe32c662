// The status row's two counters, each right-aligned in four columns (a
// wider number takes more).
#include "korvalis/screen/status_counters.h"

#include <cstdio>
#include <string>

#include "korvalis/model/database.h"
#include "korvalis/screen/screen.h"

namespace {

constexpr int status_row = 23;

void write_counter(int column, int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%4d", value);
    goto_xy(column, status_row);
    write_text(buffer);
}

}  // namespace

void show_status_counters() {
    set_text_color(15);
    set_text_background(1);
    write_counter(14, Database::current_row);
    write_counter(73, Database::row_count);
}

/*
 * Draws the article screen's fixed panel and its clock. The labels and values sit side by side on
 * rows 6, 8 and 10, and the viewer writes the numbers right after the labels. draw must come
 * first; draw_clock then rewrites only the eight clock cells.
 */
#include <cstdio>
#include <string>

#include "console/console.h"
#include "magreader/article_viewer.h"
#include "magreader/screen_text.h"
#include "magreader/texts.h"

namespace magreader::StatusPanel {

namespace {
constexpr int clock_row = 6;
constexpr int clock_column = 24;
}  // namespace

void draw() {
    screen::set_colors(13, 1);
    screen::write_at(27, 3, texts::panel_title);
    screen::set_colors(14, 1);
    screen::write_at(10, clock_row, texts::clock_label);
    // Blanks columns 24-42, up to the date label at 43, so no old time stays behind.
    screen::fill(clock_column, clock_row, 19, ' ');
    screen::write_at(43, clock_row, texts::date_label);
    screen::set_colors(7, 1);
    screen::write_at(55, clock_row, date_text(console::today()));
    screen::set_colors(14, 1);
    screen::write_at(9, 8, texts::length_label);
    screen::set_colors(6, 1);
    screen::write_at(30, 10, texts::current_line_label);
    screen::set_colors(11, 1);
    screen::write_at(1, 11, std::string(1, texts::frame_left) + std::string(78, texts::frame_middle) +
                                std::string(1, texts::frame_right));
}

void draw_clock() {
    screen::set_colors(7, 1);
    screen::write_at(clock_column, clock_row, clock_text(console::time_of_day()));
}

std::string clock_text(const console::TimeOfDay& time) {
    // Half a second or more rounds up. For example, 23:59:59.50 gives 86400, which the next line
    // wraps to 00:00:00.
    int seconds = (time.hour * 60 + time.minute) * 60 + time.second + (time.hundredths >= 50 ? 1 : 0);
    seconds %= 24 * 3600;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string date_text(const console::Date& date) {
    char text[16];
    // Each field is cut to its width, so the text is always ten characters plus the sign of any
    // negative field.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
    return text;
}

}  // namespace magreader::StatusPanel

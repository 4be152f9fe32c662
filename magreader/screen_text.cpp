/*
 * Keeps one attribute byte for the colours in force and writes cells and the cursor through the
 * console's video calls.
 */
#include "magreader/screen_text.h"

#include "console/screen/video.h"

namespace magreader::screen {
namespace {
uint8_t current_attribute = 0x07;
}

void set_colors(int foreground, int background) {
    // Background in bits 4-6, foreground in bits 0-3; set_colors(15, 1) gives 0x1F.
    current_attribute = static_cast<uint8_t>(((background & 0x07) << 4) | (foreground & 0x0F));
}

uint8_t attribute() { return current_attribute; }

void set_border(int color) { console::set_border_color(static_cast<uint8_t>(color)); }

void clear() {
    console::clear_video(' ', current_attribute);
    console::set_cursor_position(1, 1);
}

void write_at(int column, int row, std::string_view text) {
    for (char ch : text) {
        if (row > console::screen_rows) return;
        console::set_cell(column, row, static_cast<uint8_t>(ch), current_attribute);
        if (++column > console::screen_columns) {
            column = 1;
            ++row;
        }
    }
    // A text that ends exactly on the last cell leaves the cursor where it was.
    if (row <= console::screen_rows) console::set_cursor_position(column, row);
}

void fill(int column, int row, int count, char ch) {
    // A zero or negative count writes nothing and only moves the cursor.
    write_at(column, row, std::string(static_cast<size_t>(count > 0 ? count : 0), ch));
}

std::string number_text(int value) {
    // Widened before negating, so the smallest int still has a positive magnitude.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace magreader::screen

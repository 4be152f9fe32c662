// The decimal mode of the line editor: a number whose point stands in a
// fixed column given by the template's '.'. Digits typed before the point
// stay right-aligned against it; after '.', decimals fill the positions to
// its right. The cursor keys, Home, End, Ins and Del do nothing here.

#include "korvalis/input/line_editor_internal.h"

namespace LineEditor::detail {

namespace {

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

int max_integer() { return field.point - 1; }
int max_decimals() { return field.point > field.width ? 0 : field.width - field.point; }

// Positions 1..point-1: the painted template with the integer part over its right end.
void lay_out_integer() {
    for (int p = 1; p < field.point && p <= field.width; ++p)
        field.buf[p - 1] = is_input(p) ? static_cast<char>(field.fill) : field.tmpl[p - 1];
    int start = field.point - static_cast<int>(field.integer.size());
    for (size_t i = 0; i < field.integer.size(); ++i) field.buf[start - 1 + i] = field.integer[i];
}

void settle() {
    lay_out_integer();
    if (field.point_typed)
        field.end = field.point + 1 + field.decimals;
    else
        field.end = field.integer.empty() ? 1 : field.point;
    field.cursor = field.point_typed ? field.point + 1 + field.decimals : field.point;
    draw_field();
}

}  // namespace

void decimal_start(bool has_initial, const std::string& initial) {
    size_t dot = field.has_template ? field.tmpl.find('.') : std::string::npos;
    field.point = dot == std::string::npos ? field.width + 1 : static_cast<int>(dot) + 1;
    for (int p = 1; p <= field.width; ++p)
        field.buf[p - 1] = field.has_template && !is_input(p) ? field.tmpl[p - 1]
                                                              : static_cast<char>(field.fill);
    if (has_initial) {
        size_t value_dot = initial.find('.');
        for (char ch : initial.substr(0, value_dot))
            if (is_digit(static_cast<uint8_t>(ch)) || ch == '-') field.integer += ch;
        if (static_cast<int>(field.integer.size()) > max_integer())
            field.integer.erase(0, field.integer.size() - static_cast<size_t>(max_integer()));
        // A value with a point keeps it and the digits after it as its
        // decimals (two digits: two decimals, as the stored sums have), as
        // many as the field has places for; the cursor then stands after
        // the last of them, where the next typed decimal goes.
        if (value_dot != std::string::npos && max_decimals() > 0) {
            field.point_typed = true;
            for (size_t i = value_dot + 1; i < initial.size() && field.decimals < max_decimals() &&
                                           is_digit(static_cast<uint8_t>(initial[i]));
                 ++i)
                field.buf[field.point + field.decimals++] = initial[i];
        }
    }
    settle();
}

bool decimal_type(uint8_t c) {
    bool nothing_typed = field.integer.empty() && !field.point_typed;
    if (c == '-') {
        if (!nothing_typed || max_integer() < 1) return false;
        field.integer = "-";
    } else if (c == '.') {
        if (field.point_typed || field.point > field.width) return false;
        field.point_typed = true;
    } else if (is_digit(c)) {
        if (!field.point_typed) {
            bool first_digit = field.integer.empty() || field.integer == "-";
            if (c == '0' && first_digit) return false;
            if (static_cast<int>(field.integer.size()) >= max_integer()) return false;
            field.integer += static_cast<char>(c);
        } else {
            if (field.decimals >= max_decimals()) return false;
            field.buf[field.point + field.decimals] = static_cast<char>(c);
            ++field.decimals;
        }
    } else {
        return false;
    }
    settle();
    return true;
}

bool decimal_backspace() {
    if (field.decimals > 0) {
        --field.decimals;
        field.buf[field.point + field.decimals] = '0';
    } else if (field.point_typed) {
        field.point_typed = false;
    } else if (!field.integer.empty()) {
        field.integer.pop_back();
    } else {
        return false;
    }
    settle();
    return true;
}

int decimal_result_length() {
    if (field.decimals > 0) return field.point + field.decimals;
    return field.end - 1;
}

}  // namespace LineEditor::detail

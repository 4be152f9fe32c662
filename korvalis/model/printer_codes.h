// The printer's control sequences (Epson ESC/P): constexpr data with no link
// dependency, written by korvalis's printed list (printer_control in
// korvalis/listing/print_list.h) and read by korvalis-print to know what
// korvalis sends.
#pragma once
#include <cstdint>
#include <string_view>

struct PrinterCode {
    uint8_t size;      // 1 to 3
    uint8_t bytes[3];
    std::string_view view() const {
        return std::string_view(reinterpret_cast<const char*>(bytes), size);
    }
};

constexpr int printer_code_count = 28;

// 22 and 23 are an "on" and "off" pair that ESC/P gives no meaning; no
// caller sends them. They keep the bytes 1B 04 and 1B 05 the table has
// always held; korvalis-print reads them as italic on and off, the pair
// ESC/P has at ESC 4 and ESC 5.
inline constexpr PrinterCode PrinterCodes[printer_code_count] = {
    {2, {0x1B, 0x40}},        // 0 initialise
    {3, {0x1B, 0x78, 0x01}},  // 1 near-letter quality on
    {3, {0x1B, 0x78, 0x00}},  // 2 near-letter quality off
    {3, {0x1B, 0x70, 0x01}},  // 3 proportional on
    {3, {0x1B, 0x70, 0x00}},  // 4 proportional off
    {1, {0x0F}},              // 5 condensed on
    {1, {0x12}},              // 6 condensed off
    {3, {0x1B, 0x57, 0x01}},  // 7 double width on
    {3, {0x1B, 0x57, 0x00}},  // 8 double width off
    {3, {0x1B, 0x77, 0x01}},  // 9 double height on
    {3, {0x1B, 0x77, 0x00}},  // 10 double height off
    {2, {0x1B, 0x45}},        // 11 emphasised on
    {2, {0x1B, 0x46}},        // 12 emphasised off
    {2, {0x1B, 0x47}},        // 13 double strike on
    {2, {0x1B, 0x48}},        // 14 double strike off
    {3, {0x1B, 0x53, 0x00}},  // 15 superscript on
    {3, {0x1B, 0x53, 0x01}},  // 16 subscript on
    {2, {0x1B, 0x54}},        // 17 super- and subscript off
    {3, {0x1B, 0x2D, 0x01}},  // 18 underline on
    {3, {0x1B, 0x2D, 0x00}},  // 19 underline off
    {3, {0x1B, 0x5F, 0x01}},  // 20 overline on
    {3, {0x1B, 0x5F, 0x00}},  // 21 overline off
    {2, {0x1B, 0x04}},        // 22 the pair's "on" half
    {2, {0x1B, 0x05}},        // 23 the pair's "off" half
    {1, {0x0C}},              // 24 form feed
    {1, {0x0D}},              // 25 carriage return
    {1, {0x0A}},              // 26 line feed
    {3, {0x1B, 0x52, 0x05}},  // 27 international set 5
};

// The codes by what they do, for the program and for the interpreter.
enum PrinterCodeName : uint8_t {
    printer_reset = 0,  // ESC @
    printer_nlq_on, printer_nlq_off,
    printer_proportional_on, printer_proportional_off,
    printer_condensed_on, printer_condensed_off,
    printer_double_width_on, printer_double_width_off,
    printer_double_height_on, printer_double_height_off,
    printer_emphasised_on, printer_emphasised_off,
    printer_double_strike_on, printer_double_strike_off,
    printer_superscript_on, printer_subscript_on, printer_script_off,
    printer_underline_on, printer_underline_off,
    printer_overline_on, printer_overline_off,
    printer_pair_on, printer_pair_off,
    printer_form_feed,  // FF
    printer_carriage_return, printer_line_feed,
    printer_swedish_set,
};
static_assert(printer_swedish_set == printer_code_count - 1, "one name per code");

// The ESC/P control sequences, numbered as the program's callers know them.
#include "korvalis/listing/printer_codes.h"

#include "korvalis/screen/io_error.h"

// 22 and 23 are an "on" and "off" pair that ESC/P gives no meaning; no
// caller sends them. They keep the bytes 1B 04 and 1B 05 the table has
// always held rather than being quietly turned into italic (ESC 4, ESC 5).
const PrinterCode PrinterCodes[printer_code_count] = {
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
    {2, {0x1B, 0x04}},        // 22 (no ESC/P meaning)
    {2, {0x1B, 0x05}},        // 23 (no ESC/P meaning)
    {1, {0x0C}},              // 24 form feed
    {1, {0x0D}},              // 25 carriage return
    {1, {0x0A}},              // 26 line feed
    {3, {0x1B, 0x52, 0x05}},  // 27 international set 5
};

void printer_control(uint8_t code) {
    if (code >= printer_code_count) return;
    print_text(PrinterCodes[code].view());
}

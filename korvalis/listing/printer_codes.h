// The printer's control sequences (Epson ESC/P) and the operation that
// sends one of them through the retried printer writes, so a sequence is
// skipped like any text once the user has abandoned printing.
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
extern const PrinterCode PrinterCodes[printer_code_count];

// The codes the program itself sends.
constexpr uint8_t printer_reset = 0;      // ESC @
constexpr uint8_t printer_form_feed = 24; // FF

// Sends the sequence of `code` with print_text; a code above 27 sends
// nothing.
void printer_control(uint8_t code);

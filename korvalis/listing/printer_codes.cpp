// Sending one of the ESC/P control sequences (the table is in the header).
#include "korvalis/listing/printer_codes.h"

#include "korvalis/screen/io_error.h"

void printer_control(uint8_t code) {
    if (code >= printer_code_count) return;
    print_text(PrinterCodes[code].view());
}

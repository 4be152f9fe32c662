// Sending one of the ESC/P control sequences (korvalis/model/printer_codes.h).
#include "korvalis/listing/print_list.h"

#include "korvalis/model/printer_codes.h"
#include "korvalis/screen/io_error.h"

void printer_control(uint8_t code) {
    if (code >= printer_code_count) return;
    print_text(PrinterCodes[code].view());
}

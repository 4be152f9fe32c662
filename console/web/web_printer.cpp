// The printer in the browser: a job's bytes are kept until the job ends,
// then shown by the page as text (through the formatter the program's main
// sets: the print interpreter's text output) to view, save or print. The
// page never holds a job back, so no write waits.
#include <emscripten.h>

#include <string>

#include "console/text/glyphs.h"
#include "console/files/printer.h"
#include "console/web/web.h"

// clang-format off
EM_JS(void, js_print, (const char* text, int size), { Module.web.print(UTF8ToString(text, size)); });
// clang-format on

namespace console {
namespace {

std::string job;
web::PrintFormatter formatter = nullptr;

void show_job() {
    if (job.empty()) return;
    std::string text;
    if (formatter != nullptr) {
        text = formatter(job);
    } else {
        for (unsigned char c : job) append_utf8(text, cp437_to_unicode(c));
    }
    job.clear();
    js_print(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void web::set_print_formatter(PrintFormatter f) { formatter = f; }

int printer_write(const uint8_t* data, size_t size, size_t* sent) {
    job.append(reinterpret_cast<const char*>(data), size);
    if (sent != nullptr) *sent = size;
    return 0;
}

int printer_end_job() {
    show_job();
    return 0;
}

void printer_abandon_job() { job.clear(); }

void printer_close() { show_job(); }

}  // namespace console

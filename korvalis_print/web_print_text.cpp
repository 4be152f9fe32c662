// In the browser build a printed job is shown as the interpreter's text
// output, as korvalis-print writes it. Linked into the page's korvalis only
// (cmake/web.cmake): it sets the browser backend's formatter at start-up.
#include <string>

#include "console/web/web.h"
#include "korvalis_print/page_text.h"
#include "korvalis_print/printed_pages.h"

namespace {

std::string printed_text(const std::string& job) {
    return korvalis_print::pages_text(korvalis_print::interpret(job));
}

const bool formatter_set = (console::web::set_print_formatter(printed_text), true);

}  // namespace

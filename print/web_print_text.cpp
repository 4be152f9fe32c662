// In the browser build a printed job is shown as the interpreter's text
// output, as korvalis-print writes it. Linked into the page's korvalis only
// (cmake/web.cmake): it sets the browser backend's formatter at start-up.
#include <string>

#include "console/web/web.h"
#include "print/page_text.h"
#include "print/printed_pages.h"

namespace {

std::string printed_text(const std::string& job) { return printout::pages_text(printout::interpret(job)); }

const bool formatter_set = (console::web::set_print_formatter(printed_text), true);

}  // namespace

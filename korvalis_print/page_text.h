// The printed pages as UTF-8 text: one line per printed line, a form feed
// after each page that was ejected, styles dropped.
#pragma once
#include <string>
#include <vector>

#include "korvalis_print/printed_pages.h"

namespace korvalis_print {

// Where characters were printed over each other, the first that left ink
// stays (a blank leaves none): "Név\r___" reads "Név". Gaps between
// characters become blanks of 10 pitch; trailing blanks are dropped.
std::string line_text(const Line& line);

std::string pages_text(const std::vector<Page>& pages);

// One page's text, appended to out: what pages_text makes of it, so that a
// stream is written page by page.
void append_page_text(std::string& out, const Page& page);

}  // namespace korvalis_print

// What the browser build tells its backend beyond the console header: how a
// printed job reads as text (korvalis_print/web_print_text.cpp), and whether leaving
// the page now would lose work (korvalis's main). Nothing else above
// console/ includes this.
#pragma once
#include <string>

namespace console::web {

// Turns the bytes of one printed job into the text the page shows (the
// print interpreter's text output). Without it the page shows the bytes
// through the code-page table.
using PrintFormatter = std::string (*)(const std::string& job);
void set_print_formatter(PrintFormatter formatter);

// Asked at every present: true while leaving the page would lose changes
// (the page then warns before it is left).
using UnsavedQuery = bool (*)();
void set_unsaved_query(UnsavedQuery query);

}  // namespace console::web

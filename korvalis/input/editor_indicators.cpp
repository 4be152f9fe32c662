// The short-lived windows that tell the user what Ins and Tab switched.
#include "console/text/cp437_table.h"
#include "korvalis/input/line_editor.h"
#include "korvalis/screen/screen.h"

namespace LineEditor {

namespace {
constexpr auto insert_on_text = console::cp437_text("Beszúrás");
constexpr auto insert_off_text = console::cp437_text("Felülírás");
constexpr auto accents_on_text = console::cp437_text("Ékezetes");
constexpr auto accents_off_text = console::cp437_text("Nem ékezetes");
}  // namespace

namespace Texts {
// Constant-initialised, so other units may use them during their own start.
constexpr std::string_view view_of(const char* bytes, size_t size) { return {bytes, size}; }
const std::string_view insert_on = view_of(insert_on_text.bytes, insert_on_text.size);
const std::string_view insert_off = view_of(insert_off_text.bytes, insert_off_text.size);
const std::string_view accents_on = view_of(accents_on_text.bytes, accents_on_text.size);
const std::string_view accents_off = view_of(accents_off_text.bytes, accents_off_text.size);
}  // namespace Texts

void show_indicator(std::string_view message) {
    save_work_area();
    // Cyan window, black frame, white text; show_message also clicks.
    show_message(std::string(message), 11, 3, 0, 15);
    wait_ticks(10);
    restore_work_area();
}

}  // namespace LineEditor

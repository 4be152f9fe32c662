// magreader: reads one issue of the KREMOL NEWS disk magazine from the
// current directory (or the folder given). Ends with status 0 on every way
// out of the reader, leaving its last screen on the terminal.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/text/message_text.h"
#include "console/start_arguments.h"
#include "console/text/translation.h"
#include "magreader/reader.h"

namespace {

const console::ProgramDescription kProgram = {
    "magreader",
    N_("The reader of one issue of a disk magazine: a menu of eight articles\n"
    "(files pc1 to pc8 of FOLDER, or of the current folder) and a scrolling\n"
    "viewer with a running clock."),
    N_("Keys: Up and Down choose an article, Enter opens it; in an article the\n"
    "arrows, Page Up and Page Down scroll, Space goes back to the menu; Esc in\n"
    "the menu ends the reader. A click on an article opens it; in an article\n"
    "the wheel scrolls and the right button goes back to the menu.\n"
    "\n"
    "Articles may be in code page 437 or in UTF-8 (with or without a\n"
    "byte-order mark); at most 451 lines of at most 80 characters.\n"
    "\n"
    "Environment:\n"
    "  KORVALIS_MOUSE  0: leave the mouse to the terminal (as --no-mouse)\n"
    "  NO_COLOR        when set, the screen is drawn without colour\n"
    "  TERM            the terminal type (at least 80x24 cells)\n"
    "\n"
    "Exit status: 0 when the reader ends (its failure screens included), 1 when\n"
    "it cannot start, 2 for a usage error.\n"
    "See magreader(1).\n"),
};

// Nothing the reader does should throw; if something does (memory ran out),
// the terminal is given back and the reason is said, with a failing status.
[[noreturn]] void fail(const char* what) {
    console::shutdown();
    console::print_message("magreader", std::string("váratlan hiba: ") + what);
    std::exit(1);
}
}  // namespace

int main(int argc, char** argv) {
    int early = console::handle_start_arguments(argc, argv, kProgram);
    if (early >= 0) return early;
    early = console::require_terminal("magreader");
    if (early >= 0) return early;
    console::InitOptions options;
    options.alternate_screen = false;
    // Row 25 stays empty on every screen of the reader; its titles are on row 1.
    options.spare_row = 25;
    options.mono_attributes = false;
    console::init(options);
    try {
        magreader::run();
    } catch (const std::bad_alloc&) {
        fail("elfogyott a memória");
    } catch (const std::exception& e) {
        fail(e.what());
    } catch (...) {
        fail("ismeretlen kivétel");
    }
    console::exit_program(0);
}

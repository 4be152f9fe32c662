// korvalis: a menu-driven manager for small single-table databases.
#include "console/console.h"
#include "console/start_arguments.h"
#include "console/text/translation.h"
#include "korvalis/shell/shell.h"
#ifdef __EMSCRIPTEN__
#include "console/web/web.h"
#include "korvalis/model/database.h"
#endif

namespace {

// The program's name and its two help texts, each marked with N_ for translation, which
// handle_start_arguments receives with the start arguments.
const console::ProgramDescription kProgram = {
    "korvalis",
    N_("A manager of small single-table databases (at most 5000 rows of 80\n"
    "characters in up to 9 fields), kept as a data file (.KDT) and a form\n"
    "file (.KFO). It works on the files of FOLDER, or of the current folder."),
    N_("Keys: in the menu bar the arrows or a menu's first letter choose a menu\n"
    "and Enter opens it; in a menu the arrows choose, Enter runs the entry and\n"
    "Esc steps back; F1 to F10 show the information screen. Leave with\n"
    "Befejezés, Igen. Its texts are Hungarian. A click stands for the keys\n"
    "of what is under the pointer (a menu word, an entry, a row and field),\n"
    "the wheel scrolls, the right button is Esc; Shift with a drag selects.\n"
    "\n"
    "Environment:\n"
    "  KORVALIS_MOUSE    0: leave the mouse to the terminal (as --no-mouse)\n"
    "  KORVALIS_PRINTER  where printed lists go: a file or device to append\n"
    "                    to, or '|command' to pipe each list to (default:\n"
    "                    LPT1.PRN in the folder it works on: FOLDER, or the\n"
    "                    current folder)\n"
    "  NO_COLOR          when set, the screen is drawn without colour\n"
    "  TERM              the terminal type (at least 80x24 cells)\n"
    "\n"
    "Exit status: 0 when it ends normally, 1 on a failure, 2 for a usage error.\n"
    "See korvalis(1).\n"),
};

}  // namespace

int main(int argc, char** argv) {
    // A result of 0 or more ends the program at once with that exit status; any negative result
    // lets the start go on.
    int early = console::handle_start_arguments(argc, argv, kProgram);
    if (early >= 0) return early;
    // The same rule for the terminal check: a status of 0 or more stops the program before the
    // screen is touched.
    early = console::require_terminal("korvalis");
    if (early >= 0) return early;
    console::InitOptions options;
    options.alternate_screen = true;
    // The title row does not change after the start; the help row 25 does.
    options.spare_row = 1;
#ifdef __EMSCRIPTEN__
    // In the browser, leaving the page with unsaved rows asks first.
    console::web::set_unsaved_query(
        [] { return Database::loaded && (Database::data_changed || Database::form_changed); });
#endif
    // The screen is set up before program_main runs and shut down after it returns, so the
    // terminal is restored before the status becomes the exit status.
    console::init(options);
    int code = program_main();
    console::shutdown();
    return code;
}

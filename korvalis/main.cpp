// korvalis: a menu-driven manager for small single-table databases.
#include "console/console.h"
#include "korvalis/shell/shell.h"

int main() {
    console::InitOptions options;
    options.alternate_screen = true;
    // The title row does not change after the start; the help row 25 does.
    options.spare_row = 1;
    console::init(options);
    int code = program_main();
    console::shutdown();
    return code;
}

// korvalis: a menu-driven manager for small single-table databases.
#include "console/console.h"
#include "korvalis/shell/shell.h"

int main() {
    console::InitOptions options;
    options.alternate_screen = true;
    console::init(options);
    int code = program_main();
    console::shutdown();
    return code;
}

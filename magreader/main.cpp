// magreader: reads one issue of the KREMOL NEWS disk magazine from the
// current directory. Takes no arguments and ends with status 0 on every way
// out, leaving its last screen on the terminal.
#include "console/console.h"
#include "magreader/reader.h"

int main() {
    console::InitOptions options;
    options.alternate_screen = false;
    options.mono_attributes = false;
    console::init(options);
    try {
        magreader::run();
    } catch (...) {
    }
    console::exit_program(0);
}

// magreader: reads one issue of the KREMOL NEWS disk magazine from the
// current directory. Takes no arguments and ends with status 0 on every way
// out, leaving its last screen on the terminal.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/console.h"
#include "magreader/reader.h"

namespace {
// Nothing the reader does should throw; if something does (memory ran out),
// the terminal is given back and the reason is said, with a failing status.
[[noreturn]] void fail(const char* what) {
    console::shutdown();
    std::fprintf(stderr, "magreader: váratlan hiba: %s\n", what);
    std::exit(1);
}
}  // namespace

int main() {
    console::InitOptions options;
    options.alternate_screen = false;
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

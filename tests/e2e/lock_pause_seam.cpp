// Linked into the test build's copy of korvalis-data (korvalis-data-cut),
// never into the installed command: KORVALIS_TEST_LOCK_PAUSE_MS=N makes
// every lock wait N milliseconds between opening its file and locking it,
// the window in which another process can replace the file.
#include <cstdlib>

#include "console/files/files_testing.h"

namespace {

const bool armed = [] {
    const char* ms = std::getenv("KORVALIS_TEST_LOCK_PAUSE_MS");
    if (ms == nullptr || *ms == '\0') return false;
    console::files_testing::pause_before_lock(std::atoi(ms));
    return true;
}();

}  // namespace

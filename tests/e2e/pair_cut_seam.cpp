// Linked into the test build's copy of korvalis-data (korvalis-data-cut),
// never into the installed command: KORVALIS_TEST_PAIR_CUT=N kills the
// process with SIGKILL at point N (files_testing::PairCut, 0-8) of its
// pair save, as a power loss or kill -9 would stop it there.
#include <csignal>
#include <cstdlib>

#include "console/files/files_testing.h"

namespace {

void kill_now() { std::raise(SIGKILL); }

const bool armed = [] {
    const char* at = std::getenv("KORVALIS_TEST_PAIR_CUT");
    if (at == nullptr || *at == '\0') return false;
    const int point = std::atoi(at);
    if (point < 0 || point >= console::files_testing::pair_cut_count) return false;
    console::files_testing::cut_pair_save_at(static_cast<console::files_testing::PairCut>(point), kill_now);
    return true;
}();

}  // namespace

// The folder limit of files_testing::confine_to: a fuzzed key script may
// walk the file picker anywhere and type any name, and must not save over
// or delete files outside its own temporary folder.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "console/files/files_internal.h"
#include "console/files/files_testing.h"

namespace console {

namespace {
std::string confinement;  // real path of the folder, empty when unlimited

std::string real_path(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr) return std::string();
    return buffer;
}
}  // namespace

void files_testing::confine_to(const std::string& directory) {
    confinement = directory.empty() ? std::string() : real_path(directory);
    if (!directory.empty() && confinement.empty()) confinement = directory;
}

bool files_detail::outside_confinement(const std::string& disk) {
    if (confinement.empty()) return false;
    std::string dir = real_path(parent_of(disk));
    // A folder that cannot be resolved cannot be checked: refuse it.
    if (dir.empty()) return true;
    return dir != confinement && dir.compare(0, confinement.size() + 1, confinement + "/") != 0;
}

}  // namespace console

// The temporary folder a fuzz target works in. Saving syncs every file and
// its directory to the disk, which on a busy disk costs far more than the
// run itself, so the folder goes to memory (/dev/shm) where there is one;
// it is removed when the program ends.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

inline std::string make_fuzz_folder(const char* name) {
    struct stat st {};
    std::string base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    static std::string folder;
    std::string pattern = base + "/" + name + ".XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) abort();
    folder = pattern;
    atexit([] {
        std::string cmd = "rm -rf '" + folder + "'";
        if (system(cmd.c_str()) != 0) {}
    });
    return folder;
}

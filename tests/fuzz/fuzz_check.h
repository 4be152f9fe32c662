// What a fuzz target does when an invariant breaks: says which, and aborts,
// so libFuzzer keeps the input and the replay of the corpus fails.
#pragma once
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, what)                                                   \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, \
                         what);                                                       \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

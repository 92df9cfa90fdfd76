#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzz run with the failed condition, so that libFuzzer keeps the
// input as a crash artifact.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A broken property of a fuzz target: says which and stops, so that libFuzzer keeps the input.
[[noreturn]] inline void fuzzFailure(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::abort();
}

inline void fuzzCheck(bool ok, const std::string& what) {
    if (!ok)
        fuzzFailure(what);
}

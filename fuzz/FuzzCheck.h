#pragma once
// What every harness shares: the failure that stops the fuzzer on an accepted-but-unusable
// input (abort, so libFuzzer saves the input as a crash), a finiteness test for geometry, and a
// quiet log so the loaders' error lines do not slow the run down.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* harness, const std::string& what) {
    std::fprintf(stderr, "%s fuzz: %s\n", harness, what.c_str());
    std::abort();
}

inline bool Finite(engine::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool Finite(const engine::Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

inline void QuietLog() {
    engine::Log::SetConsoleEnabled(false);
}

}  // namespace fuzz

// The libFuzzer start-up of a harness that needs nothing but the quiet log.
#define FUZZ_QUIET_INITIALIZE()                          \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        fuzz::QuietLog();                                \
        return 0;                                        \
    }

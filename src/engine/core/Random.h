#pragma once
// Seedable uniform random numbers. The engine owns one generator (seeded by --seed) so that
// headless runs repeat exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static std::mt19937_64& Generator();
};

}  // namespace engine

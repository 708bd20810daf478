// The engine's random source: rand()-like results with a seed call. Our own generator, so a seed
// gives the same sequence on every platform. In fixed-seed mode every seeding from the clock takes
// seed, seed + 1, ... instead, so a whole session replays exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
  public:
    static constexpr int kMax = 0x7fffffff;
    /// 0..kMax.
    static int next();
    static void seed(uint32_t s);
    /// Seeds from the wall clock, or from the fixed sequence when one is set.
    static void seedFromClock();
    static void setFixedSeed(uint32_t s);
    static void clearFixedSeed();
    static bool hasFixedSeed();
};

}  // namespace engine

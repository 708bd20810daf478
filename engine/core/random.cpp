// PCG32 (XSH-RR output, 64-bit LCG state): small, fast and the same sequence on every platform.
#include "engine/core/random.h"

#include <ctime>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;  // odd, fixed stream

struct State {
    uint64_t state = 0;
    bool fixed = false;
    uint32_t fixedSeed = 0;
    uint32_t fixedSeedings = 0;  // clock seedings taken from the fixed sequence so far
};

uint32_t step(uint64_t& s) {
    uint64_t old = s;
    s = old * kMultiplier + kIncrement;
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void seedState(uint64_t& s, uint32_t seed) {
    s = 0;
    step(s);
    s += seed;
    step(s);
}

State& rng() {
    // Unseeded use behaves as if seeded with 1, like the C library's generator.
    static State st = [] {
        State s;
        seedState(s.state, 1);
        return s;
    }();
    return st;
}

}  // namespace

int Random::next() {
    return int(step(rng().state) >> 1);
}

void Random::seed(uint32_t s) {
    seedState(rng().state, s);
}

void Random::seedFromClock() {
    State& st = rng();
    if (st.fixed) {
        seedState(st.state, st.fixedSeed + st.fixedSeedings++);
    } else {
        seedState(st.state, uint32_t(std::time(nullptr)));
    }
}

void Random::setFixedSeed(uint32_t s) {
    State& st = rng();
    st.fixed = true;
    st.fixedSeed = s;
    st.fixedSeedings = 0;
    // Seed now as well, so draws made before the first clock seeding replay too.
    seedState(st.state, s);
}

void Random::clearFixedSeed() {
    State& st = rng();
    st.fixed = false;
    st.fixedSeedings = 0;
}

bool Random::hasFixedSeed() {
    return rng().fixed;
}

}  // namespace engine

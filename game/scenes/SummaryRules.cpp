#include "scenes/SummaryRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace summary {

int truncToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483648.0) return INT_MAX;
    if (x <= -2147483649.0) return INT_MIN;
    return static_cast<int>(x);
}

int truncToInt(float x) {
    return truncToInt(static_cast<double>(x));
}

int saturatingAdd(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

namespace {

// Level numbers of the tier 1, 2 and 3 gold levels of maps 1..5.
constexpr int kGoldLevels[5][3] = {{3, 9, 20}, {5, 10, 19}, {2, 11, 18}, {3, 10, 20}, {5, 10, 18}};
constexpr int kGoldMultipliers[4] = {1, 2, 3, 5};
constexpr int kGoldBases[5] = {500, 800, 1000, 1500, 2000};

// min(S / T, cap) as a float division; T is never 0 here.
float ratio(int score, int target, float cap) {
    return std::min(static_cast<float>(score) / static_cast<float>(target), cap);
}

}  // namespace

int goldTierOf(int map, int level) {
    if (map < 1 || map > 5) return 0;
    for (int tier = 0; tier < 3; ++tier)
        if (kGoldLevels[map - 1][tier] == level) return tier + 1;
    return 0;
}

int goldMultiplierOf(int map, int level) {
    return kGoldMultipliers[goldTierOf(map, level)];
}

int goldBaseOf(int map) {
    return map >= 1 && map <= 5 ? kGoldBases[map - 1] : 500;
}

// Each intermediate is kept in a float variable of its own so the bracketing (and the single-precision
// rounding at every step) stays exactly as written.
int rankScore(int map, int level, int score, int target) {
    if (target == 0) return 0;
    float m = static_cast<float>(map);
    float perLevel = static_cast<float>(level) / 5.f + 1.f;
    float base = perLevel * 2000.f;
    base = base * m;
    float scaled = base * ratio(score, target, 2.f);
    float bonus = m * 8000.f;
    float rank = scaled + bonus;
    return truncToInt(rank);
}

int goldReward(int map, int level, int score, int target, int goldAddition, bool passed) {
    if (target == 0) return 0;
    float addition = (static_cast<float>(goldAddition) + 100.f) / 100.f;
    float gold = static_cast<float>(goldBaseOf(map)) * addition;
    gold = gold * ratio(score, target, 1.5f);
    gold = gold * static_cast<float>(goldMultiplierOf(map, level));
    int paid = truncToInt(gold);
    return passed ? paid : paid / 5;
}

int expReward(int map, int level, int score, int target, int roleLevel, bool passed) {
    if (target == 0) return 0;
    float perLevel = static_cast<float>(level) / 20.f + 1.f;
    float base = perLevel * 500.f;
    base = base * static_cast<float>(map);
    float scaled = base * ratio(score, target, 1.5f);
    float bonus = static_cast<float>(roleLevel) * 1000.f;
    float exp = scaled + bonus;
    int paid = truncToInt(exp);
    return passed ? paid : paid / 5;
}

ExpGain addExperience(int roleLevel, int curExp, int exp, const std::function<int(int)>& needAt,
                      int maxRoleLevel) {
    ExpGain g;
    int level = roleLevel;
    int e = saturatingAdd(curExp, exp);
    // A need that is not positive would never be used up; treat it as a wall, like the cap.
    auto canRise = [&](int l) {
        if (l >= maxRoleLevel) return false;  // checked first: no need is read past the cap
        int need = needAt(l);
        return need > 0 && e >= need;
    };
    if (canRise(level)) {
        e -= needAt(level);
        ++level;
        g.firstRiseLevel = level;
        g.leveledUp = true;
        while (canRise(level)) {
            e -= needAt(level);
            ++level;
        }
    }
    g.roleLevel = level;
    g.curExp = e;
    return g;
}

int mapsOpenAfter(int bigLevelPassCount, int map, int level, bool passed) {
    if (level != 19 || !passed) return bigLevelPassCount;
    int next = saturatingAdd(map, 1);
    return std::max(bigLevelPassCount, next);
}

float plusSignX(int rank) {
    if (rank >= 1000001) return 40.f;
    if (rank >= 100001) return 60.f;
    if (rank >= 10001) return 80.f;
    if (rank >= 1001) return 100.f;
    if (rank >= 101) return 120.f;
    return 160.f;
}

float expFraction(int curExp, int need) {
    if (need <= 0) return 1.f;
    return std::min(static_cast<float>(curExp) / static_cast<float>(need), 1.f);
}

int expPercentOf(float fraction) {
    return truncToInt(fraction * 100.f);
}

int stillBarCellX(int percent) {
    // The cell moves 2.7 pixels per percent left to show the part of the bar still missing.
    return truncToInt((100.0 - percent) * 1.35) * 2 + 4;
}

float movingBarX(float fraction) {
    return 2.f * static_cast<float>(truncToInt(fraction * 135.f + 12.f));
}

bool startCounter(Counter& c, int from, int target, float seconds) {
    if (target <= from) return false;
    float units = static_cast<float>(static_cast<long long>(target) - from);
    float interval = seconds / units;
    int step = 1;
    if (interval < 0.016f) {
        // The step is worked out in double precision from the single-precision interval: for 1000
        // units 0.016 / 0.0010000000475 is 15.99..., so 15.
        step = std::max(1, truncToInt(0.016 / static_cast<double>(interval)));
        interval = 0.016f;
    }
    c.active = true;
    c.shown = from;
    c.target = target;
    c.step = step;
    c.interval = interval;
    c.elapsed = 0.f;
    return true;
}

bool tickCounter(Counter& c, float dt, const std::function<void(int)>& draw, bool resetShown) {
    if (!c.active) return false;
    c.elapsed += dt;
    if (c.elapsed > c.interval) {
        draw(c.shown);
        c.shown = saturatingAdd(c.shown, c.step);
        c.elapsed = 0.f;
    }
    // A saturated count cannot pass a target of INT_MAX: reaching the top ends the count too.
    if (c.shown > c.target || c.shown == INT_MAX) {
        draw(c.target);
        c.active = false;
        c.step = 1;
        c.elapsed = 0.f;
        if (resetShown) c.shown = 0;
        return true;
    }
    return false;
}

}  // namespace summary

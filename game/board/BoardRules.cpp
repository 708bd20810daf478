/*
 * Computes scores, targets, skill thresholds, pop sound names and roll timings from plain numbers.
 * The three fill functions copy the single-value rules into arrays, so a table entry and a direct
 * call agree.
 */
#include "board/BoardRules.h"

#include <cstdio>

namespace board {

int groupScore(int n) {
    if (n < 2 || n >= kCells) return 0;
    // 5 * 50 * 50 is already 12500, so the score levels off here without a jump.
    if (n > 50) return 12500;
    return 5 * n * n;
}

int endBonus(int n) {
    if (n < 0 || n > 10) return 0;
    return 2000 - 20 * n * n;
}

namespace {
// Cumulative targets of rounds 0..99.
struct Targets {
    int v[100] = {};
    Targets() {
        static const int head[] = {0,     1000,  3000,  6000,  8500,  11500, 15000, 18000, 20000, 23000,
                                   27000, 30000, 35000, 40000, 43000, 47000, 50000, 53000, 56000, 60000,
                                   65000, 70000, 73000, 78000, 82000, 86000, 90000, 95000};
        // The four runs hold 28 + 39 + 14 + 19 = 100 values and fill v exactly. The index is not
        // checked, so a value added to one run must be taken out of another.
        int i = 0;
        for (int t : head) v[i++] = t;
        for (int t = 100000; t <= 290000; t += 5000) v[i++] = t;   // rounds 28..66
        for (int t = 300000; t <= 430000; t += 10000) v[i++] = t;  // rounds 67..80
        static const int tail[] = {450000,  470000,  500000,  530000,  550000,  600000,  700000,
                                   800000,  900000,  1000000, 2000000, 3000000, 5000000, 6000000,
                                   8000000, 9000000, 9200000, 9500000, 9900000};  // rounds 81..99
        for (int t : tail) v[i++] = t;
    }
};
const Targets& targets() {
    static const Targets t;
    return t;
}
}  // namespace

int roundTarget(int round) {
    return round >= 0 && round < 100 ? targets().v[round] : 0;
}

void fillGroupScores(int (&table)[111]) {
    for (int n = 0; n < 111; ++n) table[n] = groupScore(n);
}
void fillBonusTable(int (&table)[11]) {
    for (int n = 0; n < 11; ++n) table[n] = endBonus(n);
}
void fillRoundTargets(int (&table)[100]) {
    for (int r = 0; r < 100; ++r) table[r] = roundTarget(r);
}

int skillSmallestGroup(int level) {
    if (level < 1) return 0;
    // Keep in step with skillFires, whose comparison is strict: level 3 gives threshold 12, so 13
    // ducks are the smallest group.
    int threshold = level == 1 ? 14 : 15 - level;
    return threshold + 1;
}

bool skillFires(int level, int groupSize) {
    if (level < 1) return false;
    int threshold = level == 1 ? 14 : 15 - level;
    return groupSize > threshold;
}

std::string popSound(int k) {
    // Holds the number within 1 to 15: k = 0 gives pang01, and k = 14 or more stays at pang15.
    int number = k < 0 ? 1 : (k >= 14 ? 15 : k + 1);
    char path[32];
    std::snprintf(path, sizeof path, "sounds/pang%02d.mp3", number);
    return path;
}

RollTiming rollTiming(float seconds, int delta) {
    RollTiming t;
    if (delta == 0) return t;
    t.secondsPerTick = seconds / float(delta);
    if (t.secondsPerTick < 0.016f) {
        // Rolling 200 units in 1 s would need 0.005 s ticks, so step becomes int(3.2) = 3 at 0.016
        // s. Rounding down makes the roll last slightly longer than asked.
        t.step = int(0.016f / t.secondsPerTick);
        t.secondsPerTick = 0.016f;
    }
    return t;
}

}  // namespace board

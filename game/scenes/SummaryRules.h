// The rules behind the level summary, free of scenes and sprites: the rewards of a finished level
// (leaderboard points, gold, experience with role-level rises), the gold-level table shared by the map
// screens, and the step rule of the summary's counting displays.
//
// The reward formulas are computed in single precision, left to right in the order of their brackets,
// so that payouts match to the unit (1.05f x 500 is 525, 0.016 / 0.001f gives 15 steps, not 16).
#pragma once

#include <algorithm>
#include <functional>

namespace summary {

// ---- Integer safety: stored values may be anything, so nothing here wraps around. ----

/// x toward zero, saturating at the int range; NaN gives 0.
int truncToInt(float x);
int truncToInt(double x);
/// a + b, saturating at INT_MIN / INT_MAX.
int saturatingAdd(int a, int b);

// ---- Gold levels: three levels of each map pay more gold and have their own pictures. ----

/// Tier 1, 2 or 3 of a gold level; 0 for an ordinary level and for any map outside 1..5.
int goldTierOf(int map, int level);
/// The gold multiplier of a level: 2, 3, 5 for tiers 1, 2, 3, else 1.
int goldMultiplierOf(int map, int level);
/// Gold paid per level on a map before bonuses: 500, 800, 1000, 1500, 2000; 500 for any other map.
int goldBaseOf(int map);

// ---- Rewards. S is the level's score, T its target; every reward is 0 when T is 0. ----

/// The level was passed before this attempt (its number is below the first unpassed one).
inline bool isReplay(int currLevel, int openLevel) {
    return currLevel < openLevel;
}

/// Leaderboard points of a passed level (the caller grants them only for a pass that is no replay).
int rankScore(int map, int level, int score, int target);
/// Gold for a level; goldAddition is the percent bonus of the role level. A failed level pays a fifth.
int goldReward(int map, int level, int score, int target, int goldAddition, bool passed);
/// Experience for a level at roleLevel (before any rise). A failed level pays a fifth.
int expReward(int map, int level, int score, int target, int roleLevel, bool passed);

/// The outcome of adding experience: the role level is raised while the experience covers the need of
/// the current level, never past the cap.
struct ExpGain {
    int roleLevel = 1;       // final role level
    int curExp = 0;          // experience left towards the next level
    bool leveledUp = false;  // at least one rise
    int firstRiseLevel = 0;  // the role level after the first rise (stored at once), 0 without a rise
};
/// needAt(L) is the experience needed to rise from L (a bounded table lookup). Stops at maxRoleLevel.
ExpGain addExperience(int roleLevel, int curExp, int exp, const std::function<int(int)>& needAt,
                      int maxRoleLevel);

/// The number of open maps after the summary of (map, level): passing level 19 opens map + 1.
/// Never lowers the count.
int mapsOpenAfter(int bigLevelPassCount, int map, int level, bool passed);

// ---- What the score panel shows. ----

/// Rounds cleared in the level: the rounds before the one that ended, plus that one when passed.
inline int roundsCleared(int smallLevel, bool passed) {
    // A damaged store's round below 1 counts as none cleared (and never wraps past the int range).
    return saturatingAdd(std::max(smallLevel, 1) - 1, passed ? 1 : 0);
}
/// The record marker: more rounds cleared than ever reached before, and not a replay.
inline bool showsRecord(int cleared, int highLevel, bool replay) {
    return !replay && cleared > highLevel;
}
/// x of the plus sign in front of the leaderboard points: the longer the number, the further left.
float plusSignX(int rank);

// ---- The experience bar. ----

/// Fraction of the bar: curExp / need, at most 1 (1 when need is not positive).
float expFraction(int curExp, int need);
/// Percentage shown for a fraction (toward zero).
int expPercentOf(float fraction);
/// Left edge, in pixels of the summary atlas, of the still bar's cell for a shown percentage.
int stillBarCellX(int percent);
/// x of the moving bar's centre for a fraction, in panel points.
float movingBarX(float fraction);

// ---- Counting displays: a number that runs up to its final value. ----

struct Counter {
    bool active = false;
    int shown = 0;
    int target = 0;
    int step = 1;
    float interval = 0.f;  // seconds between two draws
    float elapsed = 0.f;   // seconds since the last draw
};

/// Starts counting from `from` to `target` over a nominal `seconds`. The interval is seconds per unit,
/// but never under 0.016 s (one frame); a shorter one becomes 0.016 s with a step of several units.
/// A target not above `from` does not start the counter and leaves it as it was; returns whether it
/// started.
bool startCounter(Counter& c, int from, int target, float seconds);

/// One frame of a running counter: draws the shown value each time an interval has passed and moves on
/// by the step; once past the target it draws the target and stops. resetShown sets the shown value
/// back to 0 at the stop. Returns true on the frame the counter stops.
bool tickCounter(Counter& c, float dt, const std::function<void(int)>& draw, bool resetShown);

}  // namespace summary

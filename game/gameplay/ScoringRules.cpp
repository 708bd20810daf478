/*
 * Steps the rolling score and bonus displays and works out what group popups and praise texts
 * show. A start function loads a RollingDisplay, and the matching tick function advances it each
 * frame until it clears active. The display stores no callbacks, so the caller passes draw, and
 * finish for the bonus, on every tick.
 */
#include "gameplay/ScoringRules.h"

#include <algorithm>

#include "board/BoardRules.h"

namespace scoring {

void startRoll(RollingDisplay& roll, int from, int to, float seconds) {
    if (to == from) return;
    board::RollTiming t = board::rollTiming(seconds, to - from);
    roll.active = true;
    roll.shown = from;
    roll.final = to;
    roll.step = t.step;
    roll.secondsPerTick = t.secondsPerTick;
    roll.timer = 0.f;
}

// A value is drawn before it advances, and the roll ends only once shown has passed final. From 0
// to 10 with step 4 it draws 0, 4 and 8; shown is then 12, so 10 is drawn last.
void tickScoreRoll(RollingDisplay& roll, float dt, const std::function<void(int)>& draw) {
    if (!roll.active) return;
    roll.timer += dt;
    if (roll.timer > roll.secondsPerTick) {
        draw(roll.shown);
        roll.timer = 0.f;
        roll.shown += roll.step;
    }
    if (roll.final < roll.shown) {
        draw(roll.final);
        roll.step = 1;
        roll.active = false;
        roll.timer = 0.f;
    }
}

void startBonusRoll(RollingDisplay& roll, int bonus, float seconds) {
    if (bonus <= 0) return;
    board::RollTiming t = board::rollTiming(seconds, bonus);
    roll.active = true;
    roll.shown = bonus;
    roll.final = 0;
    roll.step = t.step;
    roll.secondsPerTick = t.secondsPerTick;
    roll.timer = 0.f;
}

// A bonus of 10 with step 4 draws 10, 6 and 2, then calls finish at -2, so 0 itself may never be
// drawn.
void tickBonusRoll(RollingDisplay& roll, float dt, const std::function<void(int)>& draw,
                   const std::function<void()>& finish) {
    if (!roll.active) return;
    roll.timer += dt;
    if (roll.timer > roll.secondsPerTick) {
        draw(roll.shown);
        roll.timer = 0.f;
        roll.shown -= roll.step;
    }
    if (roll.shown < 0) {
        finish();
        roll.step = 1;
        roll.active = false;
        roll.timer = 0.f;
    }
}

int clampBoomX(int n, int x) {
    if (n <= 2) return std::clamp(x, 40, 280);
    if (n <= 12) return std::clamp(x, 55, 265);
    if (n <= 42) return std::clamp(x, 70, 250);
    return std::clamp(x, 75, 245);
}

int boomValue(int n) {
    int k = std::clamp(n, 0, 50);
    return 5 * k * k;
}

int praiseTextFor(int n) {
    if (n >= 19) return 3;
    if (n >= 15) return 2;
    if (n >= 10) return 1;
    if (n >= 7) return 0;
    return -1;
}

float praiseScaleFor(int text) {
    return text >= 2 ? 2.f : 3.f;
}

// The two runs count the same texts independently: six in a row give three double and two triple
// streaks.
void countPraise(PraiseRuns& runs) {
    ++runs.greatPops;
    ++runs.pairRun;
    ++runs.tripleRun;
    if (runs.pairRun == 2) {
        runs.pairRun = 0;
        ++runs.doubleStreaks;
    }
    if (runs.tripleRun == 3) {
        runs.tripleRun = 0;
        ++runs.tripleStreaks;
    }
}

}  // namespace scoring

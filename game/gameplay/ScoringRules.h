// The pure rules of scoring and its displays: the rolling number displays and their ticks, where a
// group popup may stand, which praise text a pop earns and the runs of praise texts. The gameplay
// scene wires them to sprites and sounds; tests drive them directly.
#pragma once

#include <functional>

namespace scoring {

/// A number display that counts towards a value a few units per tick (score up, bonus down).
struct RollingDisplay {
    bool active = false;
    int shown = 0;
    int final = 0;  // score roll only
    int step = 1;
    float secondsPerTick = 0.f;
    float timer = 0.f;
};

/// Starts a roll from `from` to `to` spread over `seconds`, ticks never shorter than 0.016 s (a faster
/// roll takes bigger steps instead). Replaces a roll in progress; nothing happens when to == from.
void startRoll(RollingDisplay& roll, int from, int to, float seconds);
/// One frame of the score roll (dt seconds). `draw` gets every value to show, in order; the last value
/// drawn when the roll ends is always its final value.
void tickScoreRoll(RollingDisplay& roll, float dt, const std::function<void(int)>& draw);
/// Starts the bonus roll down from `bonus` to 0 over `seconds`.
void startBonusRoll(RollingDisplay& roll, int bonus, float seconds);
/// One frame of the bonus roll: `draw` per tick; `finish` once the shown value has gone below 0.
void tickBonusRoll(RollingDisplay& roll, float dt, const std::function<void(int)>& draw,
                   const std::function<void()>& finish);

/// The x (board units) of a group popup of n ducks: bigger popups keep further from the edges.
int clampBoomX(int n, int x);
/// The value a group popup shows for n ducks: the group score, 12 500 from 50 ducks on.
int boomValue(int n);
/// The combo label shown by the duck popped as number `order` (0-based) of its group.
inline int comboLabelFor(int order) {
    return order < 0 ? 0 : (order > 49 ? 49 : order);
}

/// Praise text earned by a pop of n ducks: 0..3 for "image/text_1.png".."image/text_4.png", -1 for none.
int praiseTextFor(int n);
/// Scale the praise text starts from before it shrinks to 1.
float praiseScaleFor(int text);

/// Praise texts counted for the missions: in total, and in runs of two and of three in a row.
struct PraiseRuns {
    int greatPops = 0;
    int pairRun = 0;
    int tripleRun = 0;
    int doubleStreaks = 0;
    int tripleStreaks = 0;
};
/// One more praise text: a run of two completes a double streak, a run of three a triple streak.
void countPraise(PraiseRuns& runs);
/// A pop too small for praise breaks both runs.
inline void breakRuns(PraiseRuns& runs) {
    runs.pairRun = runs.tripleRun = 0;
}

}  // namespace scoring

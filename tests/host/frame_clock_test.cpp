// The steps a host's loop runs per display frame: the game's speed does not follow the display's
// rate, and a stall is caught up by a few steps at most.
#include "frame_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(FrameClock, OneSecondOfAnyDisplayRateIsSixtySteps) {
    struct Case {
        double hz;
        int low, high;  // steps over one second of frames
    };
    for (Case c : {Case{60, 60, 60}, Case{120, 60, 60}, Case{144, 59, 60}, Case{90, 59, 60}, Case{30, 60, 60},
                   Case{59.94, 59, 60}}) {
        host::FrameClock clock(kStep);
        int steps = 0, most = 0;
        for (int i = 0; i < int(c.hz + 0.5); ++i) {
            int n = clock.advance(1.0 / c.hz);
            steps += n;
            most = std::max(most, n);
        }
        EXPECT_GE(steps, c.low) << c.hz << " Hz";
        EXPECT_LE(steps, c.high) << c.hz << " Hz";
        EXPECT_LE(most, c.hz < 60 ? 2 : 1) << c.hz << " Hz";
    }
}

TEST(FrameClock, JitterAroundTheIntervalIsOneStepEachFrame) {
    host::FrameClock clock(kStep);
    for (double f : {1.03, 0.97, 1.04, 0.96, 1.0, 1.02}) EXPECT_EQ(clock.advance(kStep * f), 1) << f;
}

TEST(FrameClock, AStallCatchesUpAFewStepsNeverABurst) {
    host::FrameClock clock(kStep);
    EXPECT_EQ(clock.advance(kStep), 1);
    EXPECT_EQ(clock.advance(2.0), 4);  // two seconds lost: four steps, the rest dropped
    EXPECT_EQ(clock.advance(kStep), 1);
    EXPECT_EQ(clock.advance(0.05), 3);  // three intervals late: all caught up
    EXPECT_EQ(clock.advance(kStep), 1);
}

TEST(FrameClock, NoTimeOrTimeBackwardsRunsNothing) {
    host::FrameClock clock(kStep);
    EXPECT_EQ(clock.advance(0), 0);
    EXPECT_EQ(clock.advance(-1), 0);
    EXPECT_EQ(clock.advance(kStep * 0.5), 0);
    clock.reset();
    EXPECT_EQ(clock.advance(kStep * 0.6), 0);  // the half owed before the reset is gone
    EXPECT_EQ(clock.advance(kStep * 0.6), 1);
}

}  // namespace

// The round's steps in their order: a pop waits for its ducks, re-sorts the grid, lets the ducks fall
// and comes back to idle; a red bomb waits out its delay first; the last pair of a round is followed
// by the round's end, its wait and the next round. Every step is logged as it is taken, so a step
// skipped, repeated or taken out of order fails, and so does a wait of the wrong length.
#include <string>
#include <vector>

#include "game/scene_probe.h"
#include "scoring_helpers.h"

using namespace scoring_test;

namespace {
using Probe = FizzwingSceneProbe;
using P = BoardPhase;
using S = RoundStage;

std::string nameOf(const RoundStep& s) {
    static const char* const phases[] = {"Idle", "PopWait", "Regrid", "Falling", "BombDelay"};
    static const char* const stages[] = {"Playing", "Ending", "Ended"};
    return std::string(phases[int(s.phase)]) + "/" + stages[int(s.stage)];
}

std::string namesOf(const std::vector<RoundStep>& steps) {
    std::string out;
    for (const RoundStep& s : steps) out += (out.empty() ? "" : " -> ") + nameOf(s);
    return out;
}

/// Frames from one step to the next, both ends included in the range. A wait of t seconds counts
/// the frame its step was taken in when that frame's update already counted it.
struct Gap {
    int least, most;
};

}  // namespace

class RoundPhaseTest : public SceneTest {
  protected:
    std::vector<RoundStep> log;   // filled by the scene as it steps
    std::vector<int> stepFrames;  // the frame of each logged step
    int frame = 0;

    void TearDown() override {
        if (scene()) Probe::logSteps(*scene(), nullptr);
    }

    /// Notes the frame of the steps logged since the last call.
    void collect() {
        while (stepFrames.size() < log.size()) stepFrames.push_back(frame);
    }
    /// A tap takes two frames (began, ended); its steps are taken in the first.
    void tap(int row, int column) {
        tapCell(row, column);
        ++frame;
        collect();
        ++frame;
    }
};

TEST_F(RoundPhaseTest, StepsInOrderWithTheirWaits) {
    struct Case {
        const char* name;
        int redLevel;
        devhooks::Grid grid;
        int row, column;  // the group popped
        std::vector<RoundStep> steps;
        std::vector<Gap> gaps;  // between consecutive steps
    } cases[] = {
        {"three ducks popped",
         0,
         columns({{Y, 3}, {R, 2}, {B, 2}}),
         0,
         0,
         {{P::PopWait, S::Playing}, {P::Regrid, S::Playing}, {P::Falling, S::Playing}, {P::Idle, S::Playing}},
         // 0.3 s for three pops; the grid is re-sorted at once; the fall takes frames of its own.
         {{17, 18}, {0, 0}, {1, 200}}},
        {"a red bomb",
         6,
         redRowInACheckerboard(),
         5,
         0,
         {{P::BombDelay, S::Playing},
          {P::PopWait, S::Playing},
          {P::Regrid, S::Playing},
          {P::Falling, S::Playing},
          {P::Idle, S::Playing}},
         // 0.75 s before the blast, 0.1 s for its pops.
         {{44, 45}, {6, 7}, {0, 0}, {1, 300}}},
        {"the round's last pair",
         0,
         [] {
             devhooks::Grid g = emptyGrid();
             g[0][0] = g[0][1] = Y;
             g[0][2] = R;
             return g;
         }(),
         0,
         0,
         {{P::PopWait, S::Playing},
          {P::Regrid, S::Playing},
          {P::Falling, S::Playing},
          {P::Idle, S::Playing},
          {P::Idle, S::Ending},
          {P::Idle, S::Ended},
          {P::Idle, S::Playing}},  // the next round, set up in the frame the wait ends
         // The end is seen once nothing falls; then 6.5 s of clearing.
         {{11, 12}, {0, 0}, {1, 200}, {0, 200}, {389, 390}, {0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        h.config().setAttributeLevelOf(R, k.redLevel);
        open(k.grid);
        log.clear();
        stepFrames.clear();
        frame = 0;
        Probe::logSteps(*scene(), &log);

        tap(k.row, k.column);
        EXPECT_TRUE(log.empty()) << "a selection is no step: " << namesOf(log);
        tap(k.row, k.column);
        for (int i = 0; i < 1200 && log.size() < k.steps.size(); ++i) {
            h.frames(1);
            ++frame;
            collect();
        }
        h.frames(30);  // nothing more follows on its own
        ++frame;
        collect();

        ASSERT_EQ(namesOf(log), namesOf(k.steps));
        for (size_t i = 0; i + 1 < stepFrames.size(); ++i) {
            const int gap = stepFrames[i + 1] - stepFrames[i];
            EXPECT_GE(gap, k.gaps[i].least) << nameOf(log[i]) << " -> " << nameOf(log[i + 1]);
            EXPECT_LE(gap, k.gaps[i].most) << nameOf(log[i]) << " -> " << nameOf(log[i + 1]);
        }
        Probe::logSteps(*scene(), nullptr);
    }
}

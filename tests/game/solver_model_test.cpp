// The solver's round model against the real scene: seeded levels played pop by pop through taps, and
// after every pop the scene's board, score, skill effect, praise counters and mission states must be
// what the model predicted; at each round's end the bonus and the round-end missions too. The blue
// skill's draw is the game's own, so for it the model only fixes which ducks may turn and how many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "game/scene_probe.h"
#include "gameplay_fixture.h"
#include "hint/Hint.h"
#include "solver/hint_provider.h"
#include "state/GameConfig.h"

namespace {
using Probe = FizzwingSceneProbe;

using gameplay_test::GameplayTest;

// A board with large patches of one colour (so skills fire often), or an even deal of 22 ducks a
// colour (so the most common colour is often tied).
devhooks::Grid boardFor(std::mt19937& rng, bool patches) {
    devhooks::Grid g{};
    std::array<int, 110> cells{};
    for (int i = 0; i < 110; ++i) cells[size_t(i)] = i % 5;
    std::shuffle(cells.begin(), cells.end(), rng);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 10; ++c) g[size_t(r)][size_t(c)] = cells[size_t(10 * r + c)];
    if (patches)
        for (int pass = 0; pass < 260; ++pass) {
            const int r = int(rng() % 11), c = int(rng() % 10);
            const int d = int(rng() % 4);
            const int nr = r + (d == 0) - (d == 1), nc = c + (d == 2) - (d == 3);
            if (nr >= 0 && nr < 11 && nc >= 0 && nc < 10) g[size_t(r)][size_t(c)] = g[size_t(nr)][size_t(nc)];
        }
    return g;
}

std::string picture(const solver::Round& r) {
    std::string out;
    for (int row = 10; row >= 0; --row) {
        for (int c = 0; c < 10; ++c) out += "YRBGW."[r.colourAt(row, c) < 0 ? 5 : r.colourAt(row, c)];
        out += '\n';
    }
    return out;
}

struct Coverage {
    std::map<int, int> skills;        // colour -> times its skill fired
    std::map<int, int> missionsDone;  // kind -> completions seen
    int bombsAtEdge = 0, commonTies = 0, praises = 0, rounds = 0, pops = 0;
};

// Missions two and three are set on the scene for a test level, so that every kind with a rule is
// checked with numbers the pops can reach.
struct MissionPair {
    int kind2, number2, kind3, number3;
};
constexpr MissionPair kMissions[] = {
    {0, 8, 15, 2},  {1, 10, 16, 1}, {2, 9, 17, 1}, {3, 6, 5, 12},  {4, 8, 7, -1},  {18, 3, 19, 3},
    {20, 3, 21, 2}, {22, 2, 8, 2},  {9, 3, 10, 1}, {15, 4, 1, 14}, {16, 2, 0, 12}, {17, 2, 5, 30},
};

class SolverModelTest : public GameplayTest {
  protected:
    void setSkills(const std::array<int, 5>& levels) {
        GameConfig& cfg = h.config();
        cfg.yellowLevelCount = levels[0], cfg.redLevelCount = levels[1], cfg.blueLevelCount = levels[2];
        cfg.greenLevelCount = levels[3], cfg.whiteLevelCount = levels[4];
    }

    // Plays the round on the board to its end, checking every pop against the model.
    void playRound(std::mt19937& rng, Coverage& cov, const std::string& where) {
        hint::RoundView view;
        ASSERT_TRUE(hint::viewOfRunningRound(view));
        std::array<bool, 2> startComplete = solver::countersOf(view).complete;
        for (int guard = 0; guard < 200; ++guard) {
            ASSERT_TRUE(hint::viewOfRunningRound(view));
            const solver::Round before = solver::roundOf(view);
            const solver::Rules rules = solver::rulesOf(view);
            solver::Counters predicted = solver::countersOf(view);
            if (!before.hasGroup()) break;
            // The largest group half of the time (skills fire), any group otherwise.
            std::vector<std::pair<solver::Mask, int>> groups;
            before.forEachGroup([&](solver::Mask g, int, int size) { groups.push_back({g, size}); });
            std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.second > b.second; });
            const auto& pick = rng() % 2 ? groups.front() : groups[rng() % groups.size()];
            int bit = 0;
            while (!((pick.first >> bit) & 1)) ++bit;
            const int row = bit % solver::kStride, column = bit / solver::kStride;

            const int scoreBefore = predicted.score;
            solver::Round model = before;
            const solver::PopEffect e = model.popBeforeDraw(row, column, rules, predicted);
            const std::string at = where + " pop " + std::to_string(cov.pops) + " at (" +
                                   std::to_string(row) + ", " + std::to_string(column) + ") of " +
                                   std::to_string(e.size);
            tapCell(row, column);
            // A player taps again once the lifted group is still (a big group can take a few frames).
            runUntil([&] { return !scene()->isBoardBusy(); }, 120);
            tapCell(row, column);
            settle();
            ++cov.pops;
            if (e.skill) ++cov.skills[e.colour];
            if (e.praise) ++cov.praises;
            if (e.skill && e.colour == 1) {
                const solver::Mask group = before.groupAt(row, column);
                constexpr solver::Mask kEdges = [] {
                    solver::Mask m = 0;
                    for (int r = 0; r < 11; ++r) m |= solver::cellMask(r, 0) | solver::cellMask(r, 9);
                    for (int c = 0; c < 10; ++c) m |= solver::cellMask(0, c) | solver::cellMask(10, c);
                    return m;
                }();
                if (group & kEdges) ++cov.bombsAtEdge;
            }
            if (e.skill && (e.colour == 2 || e.colour == 3)) {
                std::array<int, 5> n{};
                const solver::Mask group = before.groupAt(row, column);
                for (int k = 0; k < 5; ++k) n[size_t(k)] = solver::countOf(before.colourMask(k) & ~group);
                const int most = *std::max_element(n.begin(), n.end());
                if (std::count(n.begin(), n.end(), most) > 1) ++cov.commonTies;
            }

            ASSERT_TRUE(hint::viewOfRunningRound(view)) << at;
            const solver::Round real = solver::roundOf(view);
            if (e.skill && e.colour == 2) {
                // The game drew which ducks turn: as many as the model says, each of another colour
                // before, now of the chosen one, and nothing else changed.
                int turned = 0;
                for (int r = 0; r < 11; ++r)
                    for (int c = 0; c < 10; ++c) {
                        const int was = model.colourAt(r, c), now = real.colourAt(r, c);
                        if (was == now) continue;
                        ASSERT_EQ(now, e.recolour) << at << " cell (" << r << ", " << c << ")";
                        ASSERT_GE(was, 0) << at << " cell (" << r << ", " << c << ")";
                        ++turned;
                    }
                ASSERT_EQ(turned, e.recoloured) << at;
                ASSERT_EQ(real.ducksLeft(), model.ducksLeft()) << at;
            } else {
                ASSERT_TRUE(real == model) << at << " (" << (e.skill ? "skill" : "no skill") << ", colour "
                                           << e.colour << ")\nbefore:\n"
                                           << picture(before) << "model:\n"
                                           << picture(model) << "game:\n"
                                           << picture(real);
            }
            // The last pop's settling may already have ended the round: then its bonus and round-end
            // missions are in the counters too.
            const bool ended = scene()->round().roundEnding();
            if (ended) model.endRound(rules, predicted);
            const solver::Counters got = solver::countersOf(view);
            EXPECT_EQ(got.clearedRounds, predicted.clearedRounds) << at;
            EXPECT_EQ(got.score, predicted.score)
                << at << ": colour " << e.colour << (e.skill ? " with its skill" : "") << ", model +"
                << e.points << ", game +" << got.score - scoreBefore
                << (ended ? " (with the round's end)" : "") << "\n"
                << picture(before);
            EXPECT_EQ(got.greatPops, predicted.greatPops) << at;
            EXPECT_EQ(got.pairRun, predicted.pairRun) << at;
            EXPECT_EQ(got.tripleRun, predicted.tripleRun) << at;
            EXPECT_EQ(got.doubleStreaks, predicted.doubleStreaks) << at;
            EXPECT_EQ(got.tripleStreaks, predicted.tripleStreaks) << at;
            EXPECT_EQ(got.complete, predicted.complete) << at;
            for (int i = 0; i < 2; ++i)
                if (got.complete[size_t(i)] && !startComplete[size_t(i)])
                    ++cov.missionsDone[rules.kind[size_t(i)]];
            startComplete = got.complete;
            if (testing::Test::HasFailure()) return;
            if (ended) {
                ++cov.rounds;
                return;
            }
        }
        // The round's end: bonus and round-end missions.
        ASSERT_TRUE(hint::viewOfRunningRound(view));
        const solver::Round left = solver::roundOf(view);
        const solver::Rules rules = solver::rulesOf(view);
        solver::Counters predicted = solver::countersOf(view);
        const solver::Counters before = predicted;
        left.endRound(rules, predicted);
        runUntil([&] { return scene()->round().roundEnding(); }, 120);
        ASSERT_TRUE(hint::viewOfRunningRound(view));
        const solver::Counters got = solver::countersOf(view);
        EXPECT_EQ(got.score, predicted.score) << where << " round end with " << left.ducksLeft() << " left";
        EXPECT_EQ(got.complete, predicted.complete) << where << " round end";
        EXPECT_EQ(got.clearedRounds, predicted.clearedRounds) << where << " round end";
        for (int i = 0; i < 2; ++i)
            if (got.complete[size_t(i)] && !before.complete[size_t(i)])
                ++cov.missionsDone[rules.kind[size_t(i)]];
        ++cov.rounds;
    }
};

TEST_F(SolverModelTest, EveryPopOfSeededLevelsIsWhatTheModelPredicts) {
    Coverage cov;
    constexpr int kLevels = 60;
    for (int level = 0; level < kLevels && !HasFailure(); ++level) {
        std::mt19937 rng(uint32_t(7919 * level + 13));
        // Every colour's skill at a level of its own, 1..6 mostly (0 now and then: never fires).
        std::array<int, 5> skills{};
        for (int& s : skills) s = int(rng() % 7);
        skills[size_t(level % 5)] = 6;
        setSkills(skills);
        // The last level is one colour: a single tap clears the board (110 ducks score nothing).
        const bool whole = level == kLevels - 1;
        devhooks::Grid one{};
        for (auto& row : one) row.fill(3);
        open(whole ? one : boardFor(rng, level % 5 != 2), 1 + level % 5, 1 + level % 20);
        const MissionPair& m =
            whole ? MissionPair{7, -1, 10, 1} : kMissions[size_t(level) % std::size(kMissions)];
        Probe::level(*scene()).missionTwoKind = m.kind2, Probe::level(*scene()).missionTwoNumber = m.number2;
        Probe::level(*scene()).missionThreeKind = m.kind3,
        Probe::level(*scene()).missionThreeNumber = m.number3;
        playRound(rng, cov, "level " + std::to_string(level));
    }
    std::printf(
        "model-equals-game: %d rounds, %d pops, %d praise texts, skills fired Y%d R%d B%d G%d W%d, "
        "%d bombs at an edge, %d ties for the most common colour\n",
        cov.rounds, cov.pops, cov.praises, cov.skills[0], cov.skills[1], cov.skills[2], cov.skills[3],
        cov.skills[4], cov.bombsAtEdge, cov.commonTies);
    // The run must have exercised what it claims to check.
    for (int colour = 0; colour < 5; ++colour)
        EXPECT_GE(cov.skills[colour], 5) << "skill of colour " << colour;
    EXPECT_GE(cov.bombsAtEdge, 2);
    EXPECT_GE(cov.commonTies, 1);
    EXPECT_GE(cov.praises, 20);
    for (int kind : {0, 1, 2, 3, 4, 5, 7, 10, 15, 16, 17, 18, 19, 20, 21, 22})
        EXPECT_GE(cov.missionsDone[kind], 1) << "mission kind " << kind;
    EXPECT_EQ(cov.rounds, kLevels);
}

}  // namespace

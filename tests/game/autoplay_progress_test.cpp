// The progress the autoplayer gives a player who has come a given way, from the game's own tables:
// figures worked out by hand from the summary's reward rules and the skill prices, the maps it opens,
// that only a new player's progress may be replaced, and that play then starts deep in the game
// through the real screens.
#include <gtest/gtest.h>

#include <vector>

#include "headless.h"
#include "player.h"
#include "progress.h"
#include "state/GameConfig.h"

namespace {

using autoplay::Progress;

TEST(AutoplayProgress, ThePurchasePolicyTakesTheCheapestStepAndTiesToTheLowestColour) {
    struct Case {
        std::array<int, 5> levels;
        int money, colour;
    } cases[] = {
        {{0, 0, 0, 0, 0}, 1000, 0},      // five activations at 1000: yellow first
        {{1, 0, 0, 0, 0}, 1000, 0},      // yellow's second step costs as much as an activation
        {{2, 0, 0, 0, 0}, 9000, 1},      // yellow's third costs 5000: red's activation is cheaper
        {{2, 2, 1, 2, 2}, 999, -1},      // 1000 not covered
        {{2, 2, 2, 2, 2}, 5000, 0},      // every step at 5000
        {{6, 6, 6, 5, 6}, 100000, 3},    // only green has a step left
        {{6, 6, 6, 6, 6}, 1 << 30, -1},  // all at the cap
        {{-1, 3, 3, 3, 3}, 20000, 1},    // a damaged negative level offers no step
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoplay::nextPurchase(c.levels, c.money), c.colour)
            << c.levels[0] << c.levels[1] << c.levels[2] << c.levels[3] << c.levels[4] << " " << c.money;
}

class AutoplayProgressTables : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.launch()); }
    autoplay::HeadlessGame game{{.seed = 1}};
    const GameConfig& cfg() { return GameConfig::getSingleton(); }
};

TEST_F(AutoplayProgressTables, TheFirstLevelIsANewPlayersProgress) {
    const Progress p = autoplay::progressReaching({1, 1}, cfg());
    EXPECT_EQ(p.money, 8000);
    EXPECT_EQ(p.roleLevel, 1);
    EXPECT_EQ(p.levelsPassed, 0);
    EXPECT_EQ(p.mapsOpen, 1);
    EXPECT_EQ(p.skills, (std::array<int, 5>{}));
    EXPECT_TRUE(autoplay::isNewPlayer(cfg()));
}

TEST_F(AutoplayProgressTables, ThreeLevelsPayWhatTheSummaryPaysAndTheGoldBuysSkillsInOrder) {
    // 1:1 at role 1 pays 525 gold and 1525 experience; 1:2 pays 525 and 1550, and the 3075 gathered
    // raise the role to 2 with 1075 left; 1:3, a gold level (x2) at role 2 (+10 %), pays 1100 and 2575.
    // Gold: 8000 + 525 buys the five activations and three second steps (525 left), + 525 the fourth
    // (50 left), + 1100 the fifth (150 left). Leaderboard: 10400 + 10800 + 11200.
    const Progress p = autoplay::progressReaching({1, 4}, cfg());
    EXPECT_EQ(p.levelsPassed, 3);
    EXPECT_EQ(p.passed, (std::array<int, 5>{3, 0, 0, 0, 0}));
    EXPECT_EQ(p.mapsOpen, 1);
    EXPECT_EQ(p.roleLevel, 2);
    EXPECT_EQ(p.exp, 1075 + 2575);
    EXPECT_EQ(p.skills, (std::array<int, 5>{2, 2, 2, 2, 2}));
    EXPECT_EQ(p.money, 150);
    EXPECT_EQ(p.rankScore, 10400 + 10800 + 11200);
}

TEST_F(AutoplayProgressTables, PassingLevelNineteenOfAMapOpensTheNext) {
    struct Case {
        autoplay::LevelRef at;
        int mapsOpen;
        std::array<int, 5> passed;
    } cases[] = {
        {{1, 19}, 1, {18, 0, 0, 0, 0}}, {{1, 20}, 2, {19, 0, 0, 0, 0}},     {{2, 1}, 2, {20, 0, 0, 0, 0}},
        {{3, 7}, 3, {20, 20, 6, 0, 0}}, {{5, 20}, 6, {20, 20, 20, 20, 19}},  // the summary counts a sixth map
                                                                             // after 5:19, as in play
    };
    for (const Case& c : cases) {
        const Progress p = autoplay::progressReaching(c.at, cfg());
        EXPECT_EQ(p.mapsOpen, c.mapsOpen) << c.at.map << ":" << c.at.level;
        EXPECT_EQ(p.passed, c.passed) << c.at.map << ":" << c.at.level;
        EXPECT_EQ(p.levelsPassed, 20 * (c.at.map - 1) + c.at.level - 1);
    }
    // Further in, the gold bought more and the role rose; gold left never covers the next step.
    const Progress near = autoplay::progressReaching({2, 1}, cfg()),
                   far = autoplay::progressReaching({5, 20}, cfg());
    int nearSkills = 0, farSkills = 0;
    for (int c = 0; c < 5; ++c) nearSkills += near.skills[size_t(c)], farSkills += far.skills[size_t(c)];
    EXPECT_LT(nearSkills, farSkills);
    EXPECT_LT(near.roleLevel, far.roleLevel);
    EXPECT_LT(near.rankScore, far.rankScore);
    EXPECT_EQ(autoplay::nextPurchase(far.skills, far.money), -1);
}

TEST_F(AutoplayProgressTables, AppliedProgressIsStoredAndIsNoLongerANewPlayers) {
    const Progress p = autoplay::progressReaching({2, 3}, cfg());
    autoplay::applyProgress(p, GameConfig::getSingleton());
    const auto& stored = game.store().values();
    EXPECT_EQ(stored.at("curr_pass_count_one"), 20);
    EXPECT_EQ(stored.at("curr_pass_count_two"), 2);
    EXPECT_EQ(stored.at("the_big_level_pass_count"), 2);
    EXPECT_EQ(stored.at("money"), p.money);
    EXPECT_EQ(stored.at("role_level"), p.roleLevel);
    EXPECT_EQ(stored.at("exp"), p.exp);
    EXPECT_EQ(stored.at("total_rank_score"), p.rankScore);
    EXPECT_EQ(stored.at("yellow_level_count"), p.skills[0]);
    EXPECT_EQ(stored.at("white_level_count"), p.skills[4]);
    EXPECT_FALSE(autoplay::isNewPlayer(cfg()));
}

TEST_F(AutoplayProgressTables, AnythingEarnedOrPassedIsNoNewPlayer) {
    GameConfig& g = GameConfig::getSingleton();
    ASSERT_TRUE(autoplay::isNewPlayer(g));
    g.setMoney(8100);  // a rewarded ad's gold
    EXPECT_FALSE(autoplay::isNewPlayer(g));
    g.setMoney(8000);
    g.setPassCountOf(1, 1);
    EXPECT_FALSE(autoplay::isNewPlayer(g));
    g.setPassCountOf(1, 0);
    g.setAttributeLevelOf(2, 1);
    EXPECT_FALSE(autoplay::isNewPlayer(g));
    g.setAttributeLevelOf(2, 0);
    g.setContinue(true);  // a level left half played
    EXPECT_FALSE(autoplay::isNewPlayer(g));
    g.setContinue(false);
    EXPECT_TRUE(autoplay::isNewPlayer(g));
}

// A new store cannot open map 3; with the progress of a player who got there, the player opens its
// level through the map and level selections, and every level of a range is played once, lost or not.
TEST_F(AutoplayProgressTables, PlayStartsOnTheReachedLevelThroughTheScreens) {
    autoplay::applyProgress(autoplay::progressReaching({3, 20}, cfg()), GameConfig::getSingleton());
    autoplay::PlayerOptions o;
    o.from = {3, 19};
    o.to = {4, 1};
    o.onceEach = true;
    o.search.width = 2;
    o.search.nodeLimit = 5;
    autoplay::Player player(game, o);
    std::vector<std::pair<int, int>> played;
    ASSERT_EQ(player.run([&](const autoplay::LevelResult& r) {
        played.push_back({r.map, r.level});
    }),
              0)
        << player.error();
    // 3:19 is a replay, 3:20 the reached level, and map 4 is open: passing 3:19 opened it.
    EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{3, 19}, {3, 20}, {4, 1}}));
}

TEST_F(AutoplayProgressTables, PlayingOnceRefusesALockedLevel) {
    autoplay::PlayerOptions o;
    o.from = o.to = {1, 3};
    o.onceEach = true;
    autoplay::Player player(game, o);
    EXPECT_EQ(player.run(nullptr), 1);
    EXPECT_NE(player.error().find("map 1 level 3 is not open"), std::string::npos) << player.error();
    EXPECT_EQ(player.stats().levels, 0);
}

}  // namespace

// The autoplayer through the real game: from the title, through the screens, to the summary and back,
// with nothing but taps; and what it reports matches what the game stored.
#include <gtest/gtest.h>

#include <vector>

#include "headless.h"
#include "player.h"
#include "state/GameConfig.h"

TEST(AutoplayPlayer, PlaysTheFirstLevelsFromTheTitle) {
    autoplay::HeadlessGame game({.seed = 7});
    ASSERT_TRUE(game.launch());
    autoplay::PlayerOptions o;
    o.from = {1, 1};
    o.to = {1, 2};
    autoplay::Player player(game, o);
    std::vector<autoplay::LevelResult> lines;
    ASSERT_EQ(player.run([&](const autoplay::LevelResult& r) { lines.push_back(r); }), 0) << player.error();
    ASSERT_GE(lines.size(), 2u);
    const autoplay::LevelResult& last = lines.back();
    EXPECT_EQ(last.map, 1);
    EXPECT_EQ(last.level, 2);
    EXPECT_TRUE(last.passed);
    EXPECT_EQ(last.missionsComplete, 3);
    EXPECT_GE(last.score, last.target);
    EXPECT_EQ(last.rounds, GameConfig::getSingleton().roundsOf(1, 2));
    // The figures reported are the stored ones.
    EXPECT_EQ(last.gold, game.store().values().at("money"));
    EXPECT_EQ(last.exp, game.store().values().at("exp"));
    EXPECT_EQ(GameConfig::getSingleton().currPassCountOne, 2);
    EXPECT_EQ(player.stats().passed, int(lines.size()));
}

TEST(AutoplayPlayer, StepsThroughLockedLevelsBeforeTheTarget) {
    // Level 3 is locked on a new store: the player plays 1 and 2 first, as a player would.
    autoplay::HeadlessGame game({.seed = 3});
    ASSERT_TRUE(game.launch());
    autoplay::PlayerOptions o;
    o.from = o.to = {1, 3};
    o.buySkills = false;
    autoplay::Player player(game, o);
    std::vector<int> levels;
    ASSERT_EQ(player.run([&](const autoplay::LevelResult& r) { levels.push_back(r.level); }), 0)
        << player.error();
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels.front(), 1);
    EXPECT_EQ(levels.back(), 3);
    EXPECT_EQ(GameConfig::getSingleton().money, game.store().values().at("money"));
    for (int colour = 0; colour < 5; ++colour)
        EXPECT_EQ(GameConfig::getSingleton().attributeLevelOf(colour), 0);
}

TEST(AutoplayPlayer, SpendsGoldOnSkillsInTheAttributeScene) {
    autoplay::HeadlessGame game({.store = {{"is_existed", 1}, {"money", 2500}}, .seed = 5});
    ASSERT_TRUE(game.launch());
    autoplay::PlayerOptions o;
    o.from = o.to = {1, 1};
    autoplay::Player player(game, o);
    ASSERT_EQ(player.run(nullptr), 0) << player.error();
    const GameConfig& cfg = GameConfig::getSingleton();
    int levels = 0;
    for (int colour = 0; colour < 5; ++colour) levels += cfg.attributeLevelOf(colour);
    // 2500 buys two activations before the level (1000 each); the level pays less than 1000 more.
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(cfg.money, game.store().values().at("money"));
    EXPECT_LT(cfg.money, 1000 + 1000);
    EXPECT_TRUE(player.notes().empty()) << player.notes().front();
}

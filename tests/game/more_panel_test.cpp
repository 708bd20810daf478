// The map screen's More panel: its taps, the statistics view, the hints switch, and a map screen that
// is as it was once the panel closes.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/store/settings_store.h"
#include "gameplay/FizzwingScene.h"
#include "harness.h"
#include "more/DailyLake.h"
#include "more/MorePanel.h"
#include "more/Stats.h"
#include "scenes/SelectMapScene.h"

namespace {

// Drives the map screen by taps at fixed positions and reads the outcome from the panel's state,
// its sprites, the sound log and the store. The fixture taps through the title first, so a test
// starts on the map and opens the panel itself. What must stay unchanged is copied before the
// action and compared afterwards: the node tree as text, the settings as a map.
constexpr engine::Vec2 kMore{548, 84};
constexpr engine::Vec2 kDaily{320, 800}, kStatistics{320, 470}, kHints{320, 365}, kClose{320, 260};
constexpr engine::Vec2 kStatisticsOk{320, 128};
constexpr engine::Vec2 kMapOne{156, 396};

// Everything the map screen shows, the More panel left out.
std::string picture(engine::Node* n, const MorePanel* skip, int depth = 0) {
    // One line per node, parent before children. The depth is part of the line, so a node that
    // moves to another level of the tree changes the text even if its own figures stay the same.
    std::ostringstream out;
    for (engine::Node* c : n->getChildren()) {
        if (c == skip) continue;
        out << depth << ' ' << c->getLocalZOrder() << ' ' << c->getPositionX() << ',' << c->getPositionY()
            << ' ' << c->isVisible() << ' ' << c->getScaleX() << ' ' << int(c->getOpacity()) << ' '
            << c->getRotation() << '\n'
            << picture(c, skip, depth + 1);
    }
    return out.str();
}

class MorePanelTest : public ::testing::Test {
  protected:
    GameHarness h;
    SelectMapScene* map = nullptr;

    void SetUp() override {
        h.tap(320, 200);  // the title's start
        h.seconds(1.5);
        // A fatal failure in SetUp keeps the test body from running, so the tests use map and its
        // panel without null checks.
        map = h.runningAs<SelectMapScene>();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->morePanel, nullptr);
    }
};

TEST_F(MorePanelTest, OpensOverTheMapTakesEveryTapAndClosesToTheSameScreen) {
    const std::string before = picture(map, map->morePanel);
    EXPECT_FALSE(map->morePanel->isOpen());

    // Drops the sounds of the fixture's own tap; the check below wants exactly one effect.
    h.audio().clearCalls();
    h.tap(kMore.x, kMore.y);
    EXPECT_TRUE(map->morePanel->isOpen());
    EXPECT_EQ(h.audio().effectPaths(), std::vector<std::string>{"sounds/click2.mp3"}) << "the button's click";

    // Taps on the map's buttons beneath the panel, and beside it, reach nothing.
    for (engine::Vec2 p : {kMapOne, engine::Vec2{90, 84}, engine::Vec2{48, 1034}, engine::Vec2{5, 5}}) {
        h.tap(p.x, p.y);
        // The same wait is enough for the map button to leave the scene at the end of this test,
        // so a tap that leaked through would show here.
        h.seconds(0.5);
        EXPECT_EQ(h.running(), map) << p.x << "," << p.y;
        EXPECT_TRUE(map->morePanel->isOpen());
    }
    h.tap(kClose.x, kClose.y);
    EXPECT_FALSE(map->morePanel->isOpen());
    // Must come before the next tap: that one leaves the map, after which the pointer is only
    // compared.
    EXPECT_EQ(picture(map, map->morePanel), before);

    // Closed, the map's buttons work again.
    h.tap(kMapOne.x, kMapOne.y);
    h.seconds(0.5);
    EXPECT_NE(h.running(), map);
}

TEST_F(MorePanelTest, StatisticsViewShowsTheStoredFiguresAndReturnsToThePanel) {
    stats::Stats s;
    s.played[0] = 12;
    // Five different digits, so each has its own cell to look for: 3 starts at x 114, 7 at x 266.
    // The figures are saved after the map was built, so the view must not rely on what it read
    // then.
    s.bestLevelScore = 34567;
    stats::save(h.store(), s);
    h.store().flush();
    h.tap(kMore.x, kMore.y);
    h.tap(kStatistics.x, kStatistics.y);
    EXPECT_TRUE(map->morePanel->statsShown());
    // The best level score in the big digits (cells of 38 x 46 from y 1384).
    for (int digit : {3, 4, 5, 6, 7})
        EXPECT_FALSE(harness::spritesOf(map->morePanel->statsPanel, "image/more.png",
                                        engine::Rect(38.f * float(digit), 1384, 38, 46))
                         .empty())
            << digit;
    // The counter-check: 8, at x 304, is not in 34567, so a view that drew the whole digit row
    // would fail.
    EXPECT_TRUE(
        harness::spritesOf(map->morePanel->statsPanel, "image/more.png", engine::Rect(8 * 38, 1384, 38, 46))
            .empty());
    h.tap(kStatisticsOk.x, kStatisticsOk.y);
    EXPECT_FALSE(map->morePanel->statsShown());
    EXPECT_TRUE(map->morePanel->isOpen());
}

TEST_F(MorePanelTest, HintsSwitchIsOffByDefaultAndKeepsItsPlace) {
    h.tap(kMore.x, kMore.y);
    EXPECT_TRUE(map->morePanel->hintsOff->isVisible());
    EXPECT_FALSE(map->morePanel->hintsOn->isVisible());
    const std::map<std::string, int> settings = h.store().values();
    h.tap(kHints.x, kHints.y);
    EXPECT_TRUE(map->morePanel->hintsOn->isVisible());
    // The switch is kept as a side entry, apart from the values() compared below. Switching off
    // writes "0".
    EXPECT_EQ(h.store().getSide("hints", "idle"), "1");
    EXPECT_EQ(h.store().values(), settings) << "no settings key is written";
    h.tap(kHints.x, kHints.y);
    EXPECT_EQ(h.store().getSide("hints", "idle"), "0");
}

TEST_F(MorePanelTest, DailyLakeStartsTodaysLevel) {
    // Set before the tap, because the seed comes from the day: 2026 * 10000 + 12 * 100 + 25 =
    // 20261225.
    daily::setToday(daily::Day{2026, 12, 25});
    h.tap(kMore.x, kMore.y);
    h.tap(kDaily.x, kDaily.y);
    h.seconds(0.5);
    EXPECT_NE(FizzwingScene::instance(), nullptr);
    EXPECT_EQ(h.running(), FizzwingScene::instance());
    ASSERT_TRUE(daily::active());
    EXPECT_EQ(daily::plan()->seed, 20261225u);
    // Takes the fixed day away again so that it does not carry over into later tests.
    daily::setToday(std::nullopt);
}

}  // namespace

// A damaged store (role level 1000, -3 or 0; counts far outside their tables) loads as it is and every
// screen that reads the tables still builds and runs. Under ASan a read past a table fails here.
#include <gtest/gtest.h>

#include "gameplay/FizzwingScene.h"
#include "harness.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/ShopScene.h"
#include "scenes/StateLevelScene.h"
#include "scenes/SummaryScene.h"

namespace {

// Fills a store with numbers outside their tables, then opens the screens one after another on it
// and lets each run for a few seconds; a screen passes if a scene is still running afterwards. The
// role level comes from the test parameter, so the whole round is repeated for each of its values.
// The current map and level are set in GameConfig before a scene is created, so that its
// construction already meets them. The summary screen has a loop of its own because it also takes
// the result of a round.
GameHarness::Options damaged(int roleLevel) {
    GameHarness::Options o;
    o.store = {{"is_existed", 1},
               {"role_level", roleLevel},
               {"exp", 2000000000},
               {"money", 5000},
               {"cur_small_level", 1000},
               {"xml_level", -5},
               {"high_level_count", 400},
               {"the_big_level_pass_count", 99},
               {"curr_pass_count_one", 1000},
               {"curr_pass_count_two", -4},
               {"curr_pass_count_five", 21},
               {"yellow_level_count", 1000},
               {"red_level_count", -3},
               {"blue_level_count", 7},
               {"is_continue", 1},
               {"xml_cur_level", 77},
               {"fizzwing_count", 100000}};
    return o;
}

struct Screen {
    const char* name;
    engine::Scene* (*create)();
};
// Function pointers let one loop build a fresh scene for each map and level pair.
const Screen kScreens[] = {
    {"map selection", &SelectMapScene::createScene}, {"level selection", &SelectLevelScene::createScene},
    {"briefing", &StateLevelScene::createScene},     {"attributes", &AttributeScene::createScene},
    {"item shop", &FizzwingShopScene::createScene},  {"coin shop", &ShopScene::createScene},
    {"gameplay", &FizzwingScene::createScene},
};

}  // namespace

class DamagedStore : public ::testing::TestWithParam<int> {};

TEST_P(DamagedStore, LoadsAsStoredAndEveryScreenStillRuns) {
    GameHarness h(damaged(GetParam()));
    EXPECT_EQ(h.config().roleLevel, GetParam());
    EXPECT_EQ(h.config().smallLevel, 1000);
    EXPECT_EQ(h.store().values().at("role_level"), GetParam());
    // Checked before a screen is opened, so the count covers loading alone.
    EXPECT_EQ(h.store().writeCount(), 0);

    for (const Screen& s : kScreens) {
        // The pairs lie just below the tables, just above them (maps end at 5, levels at 20) and
        // far outside on both sides.
        for (auto [map, level] : {std::pair{0, 0}, std::pair{6, 21}, std::pair{-1, 1000}}) {
            h.config().currBigLevel = map;
            h.config().currLevel = level;
            h.config().openLevel = 1000;
            engine::Scene* scene = s.create();
            ASSERT_NE(scene, nullptr) << s.name;
            engine::SceneManager::instance().replaceScene(scene);
            h.seconds(3);
            EXPECT_NE(h.running(), nullptr) << s.name << " map " << map << " level " << level;
        }
    }
    // Map 5, level 20 is the last entry of the tables, so code that looks up a following level
    // would step past the end here.
    for (bool passed : {true, false}) {
        h.config().currBigLevel = 5;
        h.config().currLevel = 20;
        h.config().levelPassed = passed;
        h.config().targetScore = 100;
        h.config().missionsLeft = passed ? 0 : 2;
        engine::SceneManager::instance().replaceScene(SummaryScene::createScene());
        h.seconds(12);
        EXPECT_NE(h.running(), nullptr) << "summary, passed " << passed;
    }
}

// GoogleTest allows no minus sign in a test name, so -3 is spelled out.
INSTANTIATE_TEST_SUITE_P(RoleLevels, DamagedStore, ::testing::Values(1000, -3, 0), [](const auto& info) {
    return info.param < 0 ? "minus3" : std::to_string(info.param);
});

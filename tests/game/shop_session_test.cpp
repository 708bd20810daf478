// A player's errand from the map selection, tapped as on the screen: the attributes, activate red, back
// to the map, the item shop, buy five items, back. The store takes exactly the writes of the two
// purchases, in order, and nothing else.
#include <gtest/gtest.h>

#include "board/DuckNode.h"
#include "game/scene_probe.h"
#include "gameplay/FizzwingScene.h"
#include "progress_helpers.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/StateLevelScene.h"

TEST(ShopSession, ActivateRedThenBuyFiveItemsFromTheMapSelection) {
    GameHarness::Options o;
    o.store = {{"is_existed", 1}, {"money", 8000}, {"fizzwing_count", 2}, {"red_level_count", 0}};
    GameHarness h(o);
    ASSERT_NE(progresstest::openScene<SelectMapScene>(h), nullptr);
    const std::map<std::string, int> before = h.store().values();
    h.store().resetCounters();

    h.tap(90, 84);  // attributes
    h.seconds(0.4);
    auto* attributes = h.runningAs<AttributeScene>();
    ASSERT_NE(attributes, nullptr);
    h.tap(552, 722);  // red's activate button
    ASSERT_TRUE(attributes->upgradePanel->isVisible());
    const engine::Vec2 ok = harness::worldPosition(
        harness::buttonsOf(attributes->upgradePanel, "image/attribute1.png", {334, 186, 196, 100})
            .at(0)
            ->getParent());
    h.tap(ok.x, ok.y);
    EXPECT_EQ(h.store().writes(), (std::vector<std::string>{"money", "red_level_count"}));
    h.tap(590, 982);  // back
    h.seconds(0.6);
    ASSERT_NE(h.runningAs<SelectMapScene>(), nullptr);

    h.tap(244, 84);  // item shop, through a 0.2 s fade
    h.seconds(0.3);
    auto* shop = h.runningAs<FizzwingShopScene>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(progresstest::readNumber(shop->moneyHolder, 0, 26), 7000);
    h.tap(522, 458);  // five items
    h.tap(86, 218);   // close
    h.frames(1);
    ASSERT_NE(h.runningAs<SelectMapScene>(), nullptr);
    EXPECT_EQ(h.stack().size(), 1u);

    EXPECT_EQ(h.store().writes(),
              (std::vector<std::string>{"money", "red_level_count", "money", "fizzwing_count"}));
    // Each purchase saves its gold and what it bought in one flush: a kill cannot take one without the other.
    EXPECT_EQ(h.store().flushMarks(), (std::vector<size_t>{2, 4}));
    std::map<std::string, int> expected = before;
    expected["money"] = 4500;
    expected["red_level_count"] = 1;
    expected["fizzwing_count"] = 7;
    EXPECT_EQ(h.store().values(), expected);
    const std::vector<std::string> effects = h.audio().effectPaths();
    EXPECT_EQ(progresstest::count(effects, "sounds/buy.mp3"), 1);
    EXPECT_EQ(progresstest::count(effects, "sounds/mainclick.mp3"), 2);
}

namespace {
using Probe = FizzwingSceneProbe;

// Runs frames until pred holds (at most `limit` seconds).
template <class Pred>
bool runUntil(GameHarness& h, Pred pred, double limit) {
    for (int i = 0; i < int(limit * 60) && !pred(); ++i) h.frames(1);
    return pred();
}

void tapNode(GameHarness& h, engine::Node* node) {
    const engine::Vec2 p = harness::worldPosition(node);
    h.tap(p.x, p.y);
}

bool boardTakesTaps(const FizzwingScene* s) {
    return s && s->round().boardActive && !s->isBoardBusy() && !s->round().roundEnding();
}

}  // namespace

// The errand goes on into a level: the item recolours one duck and the level is left through the
// home menu. Starting a level writes its checkpoint, the item costs one, leaving clears the continue
// flag; nothing else reaches the store.
TEST(ShopSession, PlayALevelRecolourADuckAndLeaveThroughTheHomeMenu) {
    GameHarness::Options o;
    o.store = {{"is_existed", 1}, {"money", 8000}, {"fizzwing_count", 7}, {"red_level_count", 1}};
    GameHarness h(o);
    ASSERT_NE(progresstest::openScene<SelectMapScene>(h), nullptr);
    h.tap(156, 396);  // map 1
    ASSERT_TRUE(runUntil(
        h,
        [&] { return h.runningAs<SelectLevelScene>() && !engine::SceneManager::instance().isInTransition(); },
        2));
    h.tap(140, 830);  // level 1
    ASSERT_TRUE(runUntil(
        h,
        [&] { return h.runningAs<StateLevelScene>() && !engine::SceneManager::instance().isInTransition(); },
        2));
    h.store().resetCounters();
    h.tap(320, 332);  // start
    ASSERT_TRUE(runUntil(
        h, [] { return boardTakesTaps(FizzwingScene::instance()); }, 20));
    FizzwingScene& s = *FizzwingScene::instance();
    // The level's start wrote its checkpoint and nothing else.
    const std::vector<std::string> startWrites = h.store().writes();
    for (const std::string& key : startWrites)
        EXPECT_TRUE(key.rfind("xml_", 0) == 0 || key == "cur_small_level" || key == "cur_total_score" ||
                    key == "is_continue")
            << key;
    h.store().resetCounters();

    tapNode(h, Probe::pieces(s).itemButton);
    h.seconds(0.3);
    ASSERT_TRUE(s.round().itemPanelOpen);
    tapNode(h, Probe::pieces(s).colourButtons[4]);  // red
    DuckNode* target = nullptr;
    int row = -1, column = -1;
    for (int r = 0; r < FizzwingScene::kRows && !target; ++r)
        for (int c = 0; c < FizzwingScene::kColumns && !target; ++c)
            if (DuckNode* d = s.duckAt(r, c); d && d->colour != board::Red && d->idleSprite)
                target = d, row = r, column = c;
    ASSERT_NE(target, nullptr);
    tapNode(h, target->idleSprite);
    h.frames(2);
    ASSERT_NE(s.duckAt(row, column), nullptr);
    EXPECT_EQ(s.duckAt(row, column)->colour, board::Red);
    EXPECT_EQ(h.config().fizzwingCount, 6);
    EXPECT_EQ(h.store().writes(), (std::vector<std::string>{"fizzwing_count"}));
    ASSERT_TRUE(runUntil(
        h, [&] { return boardTakesTaps(&s); }, 5));

    tapNode(h, Probe::pieces(s).homeButtons[0]);
    std::vector<engine::Node*> leave =
        harness::buttonsOf(Probe::pieces(s).homeMenu, "image/home.png", {0, 0, 294, 80});
    ASSERT_FALSE(leave.empty());
    tapNode(h, leave.front());
    h.seconds(0.3);
    std::vector<engine::Node*> confirm =
        harness::buttonsOf(Probe::pieces(s).homePopup, "image/home1.png", {0, 376, 196, 100});
    ASSERT_FALSE(confirm.empty());
    tapNode(h, confirm.front());
    ASSERT_TRUE(runUntil(
        h,
        [&] { return !h.runningAs<FizzwingScene>() && !engine::SceneManager::instance().isInTransition(); },
        3));
    EXPECT_EQ(FizzwingScene::instance(), nullptr);
    EXPECT_EQ(h.store().writes(), (std::vector<std::string>{"fizzwing_count", "is_continue"}));
    EXPECT_EQ(h.store().values().at("fizzwing_count"), 6);
    EXPECT_EQ(h.store().values().at("is_continue"), 0);
    EXPECT_EQ(h.store().values().at("money"), 8000);
}

// A player's errand from the map selection, tapped as on the screen: the attributes, activate red, back
// to the map, the item shop, buy five items, back. The store takes exactly the writes of the two
// purchases, in order, and nothing else.
#include <gtest/gtest.h>

#include "progress_helpers.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectMapScene.h"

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

    h.tap(244, 84);  // item shop
    h.frames(1);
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
    EXPECT_EQ(h.store().flushCount(), 4);  // each setter flushes at once
    std::map<std::string, int> expected = before;
    expected["money"] = 4500;
    expected["red_level_count"] = 1;
    expected["fizzwing_count"] = 7;
    EXPECT_EQ(h.store().values(), expected);
    const std::vector<std::string> effects = h.audio().effectPaths();
    EXPECT_EQ(progresstest::count(effects, "sounds/buy.mp3"), 1);
    EXPECT_EQ(progresstest::count(effects, "sounds/mainclick.mp3"), 2);
}

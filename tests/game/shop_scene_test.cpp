// Both shops through the harness: packs bought or refused, the short-gold panel, the free-gold button and
// its reward, the counters of a gameplay scene waiting beneath, and the shop-to-shop replacements.
#include <gtest/gtest.h>

#include <climits>

#include "app/DevHooks.h"
#include "game/scene_probe.h"
#include "gameplay/FizzwingScene.h"
#include "progress_helpers.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectMapScene.h"
#include "scenes/ShopScene.h"
#include "services/PluginCalls.h"

using progresstest::openScene;
using progresstest::readNumber;

namespace {
using Probe = FizzwingSceneProbe;

// Taps at fixed screen points drive the shop scenes, and the results are read back from the
// config, the recorded store writes, the plugin calls and the digits on screen. Most tests seed a
// store, push the item shop over a map selection and tap; one pushes it over a running level
// instead. Pushing or replacing a scene takes effect on a later frame, so a frame must run before
// the new scene is looked up.
constexpr engine::Vec2 kPackOne{522, 566}, kPackFive{522, 458}, kPackTwenty{522, 352};
constexpr engine::Vec2 kClose{86, 218}, kFree{474, 218};
// noGoldPanel is 640 x 376 centred at (320, 580): its buttons at (438, 86) and (202, 86) inside it.
constexpr engine::Vec2 kPanelClose{438, 478}, kPanelShop{202, 478};

// The map is taken by value so that the is_existed entry can be added before it moves into the
// options; a value passed in for that key is overwritten.
GameHarness::Options withStore(std::map<std::string, int> keys) {
    GameHarness::Options o;
    keys["is_existed"] = 1;
    o.store = std::move(keys);
    return o;
}

void tap(GameHarness& h, engine::Vec2 p) {
    h.tap(p.x, p.y);
}
// A tap on a button that changes scenes, and the frame at whose start the change applies.
void tapAndSettle(GameHarness& h, engine::Vec2 p) {
    h.tap(p.x, p.y);
    h.frames(1);
}

// Opens the item shop pushed over a map selection, the way the map's shop button does.
FizzwingShopScene* pushItemShop(GameHarness& h) {
    // The map selection has to be running first, so that the shop has a scene beneath it to return
    // to.
    openScene<SelectMapScene>(h);
    engine::SceneManager::instance().pushScene(FizzwingShopScene::createScene());
    h.frames(1);
    return h.runningAs<FizzwingShopScene>();
}

// Reads the digits drawn in the scene rather than the config, so a total that changed without a
// redraw shows up as a mismatch.
long long shownGold(FizzwingShopScene* s) {
    return readNumber(s->moneyHolder, 0, 26);
}
long long shownItems(FizzwingShopScene* s) {
    return readNumber(s->countHolder, 0, 24);
}

}  // namespace

TEST(ItemShop, ShowsGoldAndItemsAndListensForTheRewardedVideo) {
    GameHarness h(withStore({{"money", 12345}, {"fizzwing_count", 7}}));
    auto* shop = pushItemShop(h);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shownGold(shop), 12345);
    EXPECT_EQ(shownItems(shop), 7);
    EXPECT_FALSE(shop->noGoldPanel->isVisible());
    // The later reward tests depend on this listener, since a reward reaches the gold through it.
    EXPECT_EQ(h.ads().listener(), &AMListener::instance());
    EXPECT_TRUE(shop->isScheduled("updateGame"));
}

TEST(ItemShop, PacksBuyOrOpenTheShortGoldPanel) {
    const struct {
        const char* name;
        int money, items;
        engine::Vec2 button;
        bool bought;
        int moneyAfter, itemsAfter;
    } cases[] = {
        {"one item with exactly 500", 500, 0, kPackOne, true, 0, 1},
        {"five items", 3000, 2, kPackFive, true, 500, 7},
        {"the 20-pack adds 15", 20000, 3, kPackTwenty, true, 12500, 18},
        {"7499 for the 7500 pack", 7499, 4, kPackTwenty, false, 7499, 4},
        {"499 for one", 499, 0, kPackOne, false, 499, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps the gold, items and panel of one purchase out of the
        // next.
        GameHarness h(withStore({{"money", c.money}, {"fizzwing_count", c.items}}));
        auto* shop = pushItemShop(h);
        ASSERT_NE(shop, nullptr);
        // Opening the scenes may touch the store, so the counters restart here and what follows
        // belongs to the tap.
        h.store().resetCounters();
        tap(h, c.button);
        EXPECT_EQ(h.audio().effectPaths().back(), "sounds/mainclick.mp3");
        EXPECT_EQ(shop->noGoldPanel->isVisible(), !c.bought);
        EXPECT_EQ(h.config().money, c.moneyAfter);
        EXPECT_EQ(h.config().fizzwingCount, c.itemsAfter);
        EXPECT_EQ(shownGold(shop), c.moneyAfter);
        EXPECT_EQ(shownItems(shop), c.itemsAfter);
        if (c.bought) {
            EXPECT_EQ(h.store().writes(), (std::vector<std::string>{"money", "fizzwing_count"}));
            // The mark is the number of writes made when the flush came: a single 2 means one
            // flush, after both keys.
            EXPECT_EQ(h.store().flushMarks(), std::vector<size_t>{2}) << "gold and items in one flush";
            EXPECT_EQ(h.store().values().at("money"), c.moneyAfter);
            EXPECT_EQ(h.store().values().at("fizzwing_count"), c.itemsAfter);
        } else {
            EXPECT_EQ(h.store().writeCount(), 0);
        }
    }
}

// The starting gold is one short of the large pack but enough for one item, so a tap that leaked
// through the panel would sell and leave 6999.
TEST(ItemShop, ShortGoldPanelBuysNothingThroughItAndClosesBackToTheShop) {
    GameHarness h(withStore({{"money", 7499}, {"fizzwing_count", 0}}));
    auto* shop = pushItemShop(h);
    ASSERT_NE(shop, nullptr);
    tap(h, kPackTwenty);
    ASSERT_TRUE(shop->noGoldPanel->isVisible());
    // The panel's picture covers the one-item pack (its close button lies over the five-item pack).
    h.store().resetCounters();
    tap(h, kPackOne);
    EXPECT_EQ(h.config().money, 7499);
    EXPECT_EQ(h.config().fizzwingCount, 0);
    EXPECT_EQ(h.store().writeCount(), 0);
    EXPECT_TRUE(shop->noGoldPanel->isVisible());
    tap(h, kPanelClose);
    EXPECT_FALSE(shop->noGoldPanel->isVisible());
    // The close button hides the panel and leaves the shop running; it does not leave the scene.
    EXPECT_EQ(h.running(), shop);
    EXPECT_EQ(h.audio().effectPaths().back(), "sounds/mainclick.mp3");
    tap(h, kPackOne);  // with the panel closed the pack sells
    EXPECT_EQ(h.config().money, 6999);
    EXPECT_EQ(h.config().fizzwingCount, 1);
}

TEST(ItemShop, FreeGoldShowsTheRewardedVideoOrCachesOne) {
    GameHarness h(withStore({{"money", 1000}}));
    auto* shop = pushItemShop(h);
    ASSERT_NE(shop, nullptr);
    // Taken as a baseline, because reaching the shop may already have played sounds.
    const size_t effects = h.audio().effectPaths().size();

    h.calls().clear();
    tap(h, kFree);  // nothing loaded yet
    // Availability is asked first; with no video ready the tap requests one and shows nothing, so
    // a second tap is needed once it has loaded.
    EXPECT_EQ(h.calls().calls(), (std::vector<std::string>{"ads.available? rewarded", "ads.cache rewarded"}));
    EXPECT_EQ(h.audio().effectPaths().size(), effects);  // the button is silent
    EXPECT_EQ(h.config().money, 1000);

    h.ads().available.insert("rewarded");
    h.calls().clear();
    tap(h, kFree);
    EXPECT_EQ(h.calls().calls(), (std::vector<std::string>{"ads.available? rewarded", "ads.show rewarded"}));

    // The reward arrives through the listener the shop installed; the figure follows on the next frame.
    h.ads().listener()->onReward("rewarded", "coins", 1);
    // The gain is the fixed 2000 gold, 1000 + 2000 = 3000, and not the amount of 1 passed to the
    // listener.
    EXPECT_EQ(h.config().money, 3000);
    // The listener changes the config and raises this flag; the shop's next frame redraws the
    // figure and lowers it. Until then the screen still shows the old 1000.
    EXPECT_TRUE(m_bUpdateGold);
    EXPECT_EQ(shownGold(shop), 1000);
    h.frames(1);
    EXPECT_EQ(shownGold(shop), 3000);
    EXPECT_FALSE(m_bUpdateGold);
}

TEST(ItemShop, RewardNeverWrapsTheGoldAround) {
    GameHarness h(withStore({{"money", INT_MAX - 500}}));
    auto* shop = pushItemShop(h);
    ASSERT_NE(shop, nullptr);
    AMListener::instance().onReward("rewarded", "coins", 1);
    // A plain sum would pass the limit by 1500, so the gold stops at INT_MAX, and the same clamped
    // value is stored.
    EXPECT_EQ(h.config().money, INT_MAX);
    EXPECT_EQ(h.store().values().at("money"), INT_MAX);
    h.frames(1);
    EXPECT_EQ(shownGold(shop), 999);  // the overflow display of ten digits: three nines
}

TEST(ItemShop, PurchaseFromALevelRedrawsTheCountersWaitingBeneath) {
    GameHarness h(withStore({{"money", 20000}, {"fizzwing_count", 3}}));
    ASSERT_TRUE(devhooks::openLevel(1, 1));
    h.frames(2);
    auto* level = h.runningAs<FizzwingScene>();
    ASSERT_NE(level, nullptr);
    // The level must be the registered instance before the shop covers it, as this test is about a
    // purchase made while a level exists.
    ASSERT_EQ(FizzwingScene::instance(), level);
    engine::SceneManager::instance().pushScene(FizzwingShopScene::createScene());
    h.frames(1);
    ASSERT_NE(h.runningAs<FizzwingShopScene>(), nullptr);

    tap(h, kPackTwenty);
    EXPECT_EQ(h.config().money, 12500);
    EXPECT_EQ(h.config().fizzwingCount, 18);
    tapAndSettle(h, kClose);
    // It is the same level object, not a rebuilt one, so its counters can be right only if they
    // were redrawn after the purchase.
    ASSERT_EQ(h.running(), level);
    ASSERT_NE(Probe::pieces(*level).itemCountDisplay, nullptr);
    ASSERT_NE(Probe::pieces(*level).topItemCountDisplay, nullptr);
    // The last 18 is the expected count, 3 + 15; the 18 inside the call is an argument of
    // readNumber and equal by chance.
    EXPECT_EQ(readNumber(Probe::pieces(*level).itemCountDisplay, 0, 18), 18);
    EXPECT_EQ(readNumber(Probe::pieces(*level).topItemCountDisplay, 0, 18), 18);
}

TEST(ItemShop, WithoutALevelAPurchaseRedrawsOnlyItsOwnFigures) {
    GameHarness h(withStore({{"money", 600}, {"fizzwing_count", 0}}));
    auto* shop = pushItemShop(h);
    ASSERT_NE(shop, nullptr);
    // With no level registered, the purchase has to work without counters beneath to redraw.
    ASSERT_EQ(FizzwingScene::instance(), nullptr);
    tap(h, kPackOne);
    EXPECT_EQ(shownGold(shop), 100);
    EXPECT_EQ(shownItems(shop), 1);
}

TEST(ShopNavigation, EachShopTakesTheOthersPlaceOverTheSceneBeneath) {
    GameHarness h(withStore({{"money", 100}}));
    auto* shop = pushItemShop(h);
    ASSERT_NE(shop, nullptr);
    engine::Scene* map = h.stack().front();
    ASSERT_NE(dynamic_cast<SelectMapScene*>(map), nullptr);

    // With 100 gold even the cheapest pack is refused, which opens the panel holding the button to
    // the coin shop.
    tap(h, kPackOne);
    ASSERT_TRUE(shop->noGoldPanel->isVisible());
    tapAndSettle(h, kPanelShop);  // the coin shop replaces the item shop
    auto stack = h.stack();
    // Two scenes mean the coin shop replaced the item shop; a push would have left three.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], map);
    auto* coin = h.runningAs<ShopScene>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(readNumber(coin->moneyHolder, 0, 26), 100);

    // Both of the coin shop's buttons bring a new item shop in its place.
    for (engine::Vec2 button : {engine::Vec2{474, 180}, engine::Vec2{86, 180}}) {
        tapAndSettle(h, button);
        stack = h.stack();
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_EQ(stack[0], map);
        auto* again = h.runningAs<FizzwingShopScene>();
        ASSERT_NE(again, nullptr);
        // The earlier item shop was left with its panel open, so a hidden panel shows that this
        // one starts afresh.
        EXPECT_FALSE(again->noGoldPanel->isVisible());
        EXPECT_EQ(h.audio().effectPaths().back(), "sounds/mainclick.mp3");
        // After the first button the test goes back to the coin shop so that the second can be
        // tried; after the second it stays in the item shop for the final close.
        if (button.x == 474) {
            tap(h, kPackOne);
            tapAndSettle(h, kPanelShop);
            ASSERT_NE(h.runningAs<ShopScene>(), nullptr);
        }
    }

    // One close is enough however often the shops changed places, because the stack never grew
    // past two.
    tapAndSettle(h, kClose);  // closing the item shop returns to the map selection
    EXPECT_EQ(h.running(), map);
    EXPECT_EQ(h.stack().size(), 1u);
}

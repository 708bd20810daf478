// The map selection through the harness: open and locked maps, pass texts, the lock message, the map
// buttons' fades, the gold redraw on request and the services calls of every arrival.
#include <gtest/gtest.h>

#include "progress_helpers.h"
#include "scenes/AttributeScene.h"
#include "scenes/FizzwingShopScene.h"
#include "scenes/SelectLevelScene.h"
#include "scenes/SelectMapScene.h"

using progresstest::openScene;
using progresstest::readNumber;

namespace {

// Tap points in design coordinates, indexed by map - 1. The same point serves a map whether its
// open or its locked button is showing.
constexpr engine::Vec2 kMapPos[5] = {{156, 396}, {478, 412}, {322, 600}, {158, 776}, {458, 834}};

// `keys` is taken by value, so the caller's map is untouched. "is_existed" is set before the move,
// because `keys` must not be relied on afterwards, and it replaces any value the caller gave.
GameHarness::Options withStore(std::map<std::string, int> keys) {
    GameHarness::Options o;
    keys["is_existed"] = 1;
    o.store = std::move(keys);
    return o;
}

// Digits drawn into a pass holder ("7/20" is 7, slash, 2, 0).
int glyphCount(engine::Node* holder) {
    // The slash counts as a glyph, so "7/20" gives 4 and "20/20" gives 5. A holder with nothing
    // drawn gives 0.
    return int(holder->getChildrenCount());
}

}  // namespace

TEST(MapSelection, OpenMapsFollowTheStoredCountWithinOneToFive) {
    struct Case {
        int stored;
        int open;
    };
    // 0 and below: a store that lost its key; 6: the count after passing level 19 of map 5.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {5, 5}, {0, 1}, {-4, 1}, {6, 5}, {1000, 5}};
    // The stored count is limited to 1..5: 0 and -4 open map 1 alone, while 6 and 1000 open all
    // five.
    for (const Case& c : cases) {
        GameHarness h(withStore({{"the_big_level_pass_count", c.stored},
                                 {"curr_pass_count_one", 20},
                                 {"curr_pass_count_two", 7},
                                 {"curr_pass_count_three", 0},
                                 {"curr_pass_count_four", 12},
                                 {"curr_pass_count_five", 3}}));
        auto* map = openScene<SelectMapScene>(h);
        ASSERT_NE(map, nullptr);
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_TRUE(map->mapOneMenu->isVisible());
        // Map 1 has a single button that is always expected visible, so the open and locked arrays
        // start at map 2 and are indexed by m - 2. The pass holders cover all five maps and use m
        // - 1.
        for (int m = 2; m <= 5; ++m) {
            EXPECT_EQ(map->openMapMenus[m - 2]->isVisible(), m <= c.open) << "map " << m;
            EXPECT_EQ(map->lockedMapMenus[m - 2]->isVisible(), m > c.open) << "map " << m;
        }
        const int glyphs[5] = {5, 4, 4, 5, 4};  // 20/20, 7/20, 0/20, 12/20, 3/20
        // A locked map draws no pass text even if its stored count is above 0. With 3 maps open,
        // map 4 has 12 stored and still expects no glyphs.
        for (int m = 1; m <= 5; ++m)
            EXPECT_EQ(glyphCount(map->passHolders[m - 1]), m <= c.open ? glyphs[m - 1] : 0) << "map " << m;
    }
}

TEST(MapSelection, PassTextReadsPassedSlashTwenty) {
    GameHarness h(withStore({{"the_big_level_pass_count", 3},
                             {"curr_pass_count_one", 20},
                             {"curr_pass_count_two", 7},
                             {"curr_pass_count_three", 0}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    // The composer puts a's units at 44, the slash at 50, b's tens and units at 56 and 63 (half-points).
    auto pos = progresstest::digitPositions(map->passHolders[1]);
    // Map 2 reads "7/20", four glyphs from left to right: 7, slash, 2, 0.
    ASSERT_EQ(pos.size(), 4u);
    // Half-points are doubled to get design points: the 7 at 44 lands on 88, the slash at 50 on
    // 100 and the last 0 at 63 on 126.
    EXPECT_EQ(pos[0].x, 88.f);
    EXPECT_EQ(pos[1].x, 100.f);
    EXPECT_EQ(pos[3].x, 126.f);
    EXPECT_EQ(progresstest::digitPositions(map->passHolders[0]).front().x, 74.f);  // "20": tens at 37
}

TEST(MapSelection, DamagedPassCountsShowWithinZeroToTwenty) {
    GameHarness h(withStore(
        {{"the_big_level_pass_count", 2}, {"curr_pass_count_one", 57}, {"curr_pass_count_two", -3}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    // The text has two digits, the slash and two digits when the count is 57, and one digit, the
    // slash and two digits when it is -3.
    EXPECT_EQ(glyphCount(map->passHolders[0]), 5);  // 20/20
    EXPECT_EQ(glyphCount(map->passHolders[1]), 4);  // 0/20
}

TEST(MapSelection, LockedMapShowsTheMessageAndItsButtonHidesIt) {
    // With only map 1 open, maps 2 to 5 are all locked and each can raise the message in turn.
    GameHarness h(withStore({{"the_big_level_pass_count", 1}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    for (int m = 2; m <= 5; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        // The log is cleared in each round, otherwise the click2 of the previous map would satisfy
        // the sound check for this one.
        h.audio().clearCalls();
        h.tap(kMapPos[m - 1].x, kMapPos[m - 1].y);
        EXPECT_TRUE(map->lockMessagePanel->isVisible());
        EXPECT_TRUE(progresstest::played(h, "sounds/click2.mp3"));
        EXPECT_EQ(h.running(), map);
        // The panel's button: (320, 84) in a 640 x 376 panel centred at (320, 560).
        h.tap(320, 456);
        EXPECT_FALSE(map->lockMessagePanel->isVisible());
        // Closing the message must not open anything: all four maps are still locked, not just the
        // one tapped.
        for (int k = 2; k <= 5; ++k) {
            EXPECT_FALSE(map->openMapMenus[k - 2]->isVisible());
            EXPECT_TRUE(map->lockedMapMenus[k - 2]->isVisible());
        }
    }
    // Taps on locked maps leave the chosen map alone, so it is still 1 after all four rounds.
    EXPECT_EQ(h.config().currBigLevel, 1);
}

TEST(MapSelection, OpenMapSetsTheMapAndFadesToItsLevels) {
    struct Case {
        int map;
        double fade;
    };
    // Maps 3 and 4 fade for 0.5 s, which is 30 frames, and the others for 0.2 s, which is 12.
    const Case cases[] = {{1, 0.2}, {2, 0.2}, {3, 0.5}, {4, 0.5}, {5, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.map));
        // Each map has its own pass count, so the level selection shows which map it was built for.
        GameHarness h(withStore({{"the_big_level_pass_count", 5},
                                 {"curr_pass_count_one", 1},
                                 {"curr_pass_count_two", 2},
                                 {"curr_pass_count_three", 3},
                                 {"curr_pass_count_four", 4},
                                 {"curr_pass_count_five", 5}}));
        ASSERT_NE(openScene<SelectMapScene>(h), nullptr);
        h.tap(kMapPos[c.map - 1].x, kMapPos[c.map - 1].y);
        EXPECT_EQ(h.config().currBigLevel, c.map);
        EXPECT_TRUE(progresstest::played(h, "sounds/click1.mp3"));
        // The transition has to be under way before its frames are counted, hence one frame first
        // and a tolerance of 2 in the comparison.
        h.frames(1);
        int frames = progresstest::framesUntilSettled(h);
        EXPECT_NEAR(frames, c.fade * 60, 2);
        ASSERT_NE(h.runningAs<SelectLevelScene>(), nullptr);
        // openLevel is the pass count plus one and the five counts all differ: map 3 has 3 passed
        // and must give 4, a value that no other map here produces.
        EXPECT_EQ(h.config().openLevel, c.map + 1);  // the new scene read the map just chosen
    }
}

TEST(MapSelection, GoldIsRedrawnOnlyOnRequest) {
    GameHarness h(withStore({{"money", 8000}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    // The gold digits start at x 1168 in their texture and are 26 wide, so a sprite cut at 1376
    // reads as (1376 - 1168) / 26 = 8. The lambda reads the sprites afresh on each call.
    auto money = [&] { return readNumber(map->moneyHolder, 1168, 26); };
    EXPECT_EQ(money(), 8000);
    h.config().setMoney(123456);  // spent or earned elsewhere, without a request
    // Three frames go by without a request, which shows that the scene does not follow the config
    // value by itself.
    h.frames(3);
    EXPECT_EQ(money(), 8000);
    h.config().updateMapGold = true;
    h.frames(1);
    EXPECT_EQ(money(), 123456);
    // The scene lowers the flag once it has redrawn, so one request causes one redraw.
    EXPECT_FALSE(h.config().updateMapGold);
}

TEST(MapSelection, EveryArrivalHidesBannersAndSubmitsTheTotal) {
    GameHarness h(withStore({{"total_rank_score", 4321}}));
    // The second visit replaces one map selection by another in the same harness, which shows that
    // the calls belong to arriving and are not made just once per run.
    for (int visit = 0; visit < 2; ++visit) {
        h.calls().clear();
        ASSERT_NE(openScene<SelectMapScene>(h), nullptr);
        const std::vector<std::string> expected = {
            "ads.hide banner",  "ads.hide banner1",         "ads.hide banner2", "ads.hide banner3",
            "ads.hide banner4", "ads.hide banner5",         "ads.hide banner6", "services.listener",
            "services.init",    "services.submit ldb1 4321"};
        // The whole list is compared, so a call that is extra, absent or out of order fails. The
        // last entry carries the stored total, 4321.
        EXPECT_EQ(h.calls().calls(), expected) << "visit " << visit;
    }
}

TEST(MapSelection, TopBarShowsRoleLevelGoldAndTotal) {
    GameHarness h(withStore({{"role_level", 12}, {"money", 9999999}, {"total_rank_score", 11200}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    // The three numbers share the start x 1168 but not the cell width: gold uses 26, role level
    // and total 24. The gold value also checks that seven digits are drawn in full.
    EXPECT_EQ(readNumber(map->roleHolder, 1168, 24), 12);
    EXPECT_EQ(readNumber(map->moneyHolder, 1168, 26), 9999999);
    EXPECT_EQ(readNumber(map->totalHolder, 1168, 24), 11200);
    EXPECT_EQ(map->curTotalHolder->getChildrenCount(), 0u);
}

TEST(MapSelection, LeaderboardButtonShowsWhenSignedInElseSignsIn) {
    for (bool signedIn : {true, false}) {
        GameHarness h;
        ASSERT_NE(openScene<SelectMapScene>(h), nullptr);
        // Sign-in is set after the scene has opened, so the button must look at the state when
        // tapped. Clearing the calls drops those made on arrival.
        h.services().signedIn = signedIn;
        h.calls().clear();
        h.tap(396, 84);
        auto calls = h.calls().calls();
        // Exactly one of the two calls is expected in either state, so the button must not do
        // both.
        EXPECT_EQ(progresstest::count(calls, "services.showLeaderboards"), signedIn ? 1 : 0);
        EXPECT_EQ(progresstest::count(calls, "services.signIn interactive"), signedIn ? 0 : 1);
    }
}

TEST(MapSelection, ExitFadesBackToTheTitle) {
    GameHarness h;
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    h.tap(48, 1034);
    EXPECT_TRUE(progresstest::played(h, "sounds/mainclick.mp3"));
    h.frames(1);
    // This fade takes 0.5 s, or 30 frames. What follows is checked only to be some running scene
    // other than the map selection.
    EXPECT_NEAR(progresstest::framesUntilSettled(h), 30, 2);
    EXPECT_EQ(h.runningAs<SelectMapScene>(), nullptr);
    EXPECT_NE(h.running(), nullptr);
}

TEST(MapSelection, AttributesReplaceAndTheShopIsPushedOverTheMap) {
    GameHarness h(withStore({{"money", 8000}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    h.tap(244, 84);  // item shop, through a 0.2 s fade
    EXPECT_TRUE(progresstest::played(h, "sounds/click2.mp3"));
    h.frames(1);
    EXPECT_NEAR(progresstest::framesUntilSettled(h), 12, 2);
    // The shop lies on top of the map, which stays at the bottom of the stack. `map` therefore
    // remains usable while the shop is running.
    ASSERT_EQ(h.stack().size(), 2u);
    EXPECT_EQ(h.stack().front(), map);
    EXPECT_NE(h.runningAs<FizzwingShopScene>(), nullptr);

    // Beneath the shop the map's update waits: a request stays raised until the map runs again.
    h.config().setMoney(5000);
    h.config().updateMapGold = true;
    h.frames(3);
    // Had the map been updating beneath the shop, the flag would be down by now and the gold would
    // read 5000.
    EXPECT_TRUE(h.config().updateMapGold);
    EXPECT_EQ(readNumber(map->moneyHolder, 1168, 26), 8000);
    engine::SceneManager::instance().popScene();
    // Once the shop is popped the map updates again, finds the request still raised, redraws 5000
    // and lowers the flag.
    h.frames(2);
    EXPECT_EQ(h.running(), map);
    EXPECT_FALSE(h.config().updateMapGold);
    EXPECT_EQ(readNumber(map->moneyHolder, 1168, 26), 5000);

    // The shop button's click2 is still in the log. Without clearing it, the check that this
    // button has no such sound would fail.
    h.audio().clearCalls();
    h.tap(90, 84);  // attributes: no sound of its own
    EXPECT_FALSE(progresstest::played(h, "sounds/click2.mp3"));
    h.frames(1);
    EXPECT_NEAR(progresstest::framesUntilSettled(h), 12, 2);
    EXPECT_NE(h.runningAs<AttributeScene>(), nullptr);
}

TEST(MapSelection, ATapOnTheLockMessageOpensNoMapBeneathIt) {
    // A stored count of 2 leaves maps 1 and 2 open and 3 locked, so there are live buttons beneath
    // the message.
    GameHarness h(withStore({{"the_big_level_pass_count", 2}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    h.tap(kMapPos[2].x, kMapPos[2].y);  // map 3 is locked
    ASSERT_TRUE(map->lockMessagePanel->isVisible());
    // The message (640 x 376 at (320, 560)) lies over the open maps 1 and 2.
    h.audio().clearCalls();
    // The panel covers x 0 to 640 and y 372 to 748. Map 1 at (156, 396) and map 2 at (478, 412)
    // both lie inside it, so the message has to take these taps.
    for (int m : {1, 2}) h.tap(kMapPos[m - 1].x, kMapPos[m - 1].y);
    h.frames(2);
    EXPECT_EQ(h.running(), map);
    EXPECT_FALSE(engine::SceneManager::instance().isInTransition());
    EXPECT_TRUE(h.audio().effectPaths().empty());
    EXPECT_TRUE(map->lockMessagePanel->isVisible());
    // The panel's lower edge is at 560 - 188 = 372, and its button sits 84 above that, at y 456.
    h.tap(320, 456);  // its own button still hides it
    EXPECT_FALSE(map->lockMessagePanel->isVisible());
}

TEST(MapSelection, BackFromTheItemShopTheGoldIsWhatIsLeft) {
    GameHarness h(withStore({{"money", 8000}, {"fizzwing_count", 0}}));
    auto* map = openScene<SelectMapScene>(h);
    ASSERT_NE(map, nullptr);
    h.tap(244, 84);
    h.frames(1);
    progresstest::framesUntilSettled(h);
    ASSERT_NE(h.runningAs<FizzwingShopScene>(), nullptr);
    h.tap(522, 566);  // the one-item pack, 500 gold
    // Checked before leaving the shop: 8000 - 500 = 7500. If the purchase had not gone through,
    // the gold on the map would prove nothing.
    ASSERT_EQ(h.config().money, 7500);
    h.tap(86, 218);  // the shop's close button
    h.frames(2);
    ASSERT_EQ(h.running(), map);
    // The test never raises updateMapGold itself, so the redraw has to result from buying in the
    // shop and returning to the map.
    EXPECT_EQ(readNumber(map->moneyHolder, 1168, 26), 7500);
}

// The services-and-ads adapter: the shape of every call through the recording plug-in, and the two
// listeners.
#include <gtest/gtest.h>

#include <thread>

#include "harness.h"
#include "services/PluginCalls.h"

namespace {

using Calls = std::vector<std::string>;
// The tests compare this list with the whole call log, so its order counts: the plain placement
// comes first, then 1 to 6 upwards. A missing, extra or reordered hide fails the comparison.
const Calls kHideAll = {"ads.hide banner",  "ads.hide banner1", "ads.hide banner2", "ads.hide banner3",
                        "ads.hide banner4", "ads.hide banner5", "ads.hide banner6"};

// The first list is taken by value, so appending to it leaves the constant list passed by the
// caller unchanged.
Calls concat(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(StartupServices, CallSitesHaveTheirFixedShapes) {
    GameHarness h;
    // Drops whatever the harness logged while starting up, so that the first expectation sees only
    // the calls made below. After that, take() has to empty the log as well as return it, because
    // each later expectation lists just the calls since the one before.
    h.calls().clear();

    plugin::hideAllBanners();
    EXPECT_EQ(h.calls().take(), kHideAll);

    // The total is put straight into the field, and the set-up must submit this stored value. The
    // submit comes last, after the banners are hidden, the listener is set and the services are
    // initialised.
    h.config().totalRankScore = 11200;
    plugin::mapSelectionSetUp();
    EXPECT_EQ(h.calls().take(),
              concat(kHideAll, {"services.listener", "services.init", "services.submit ldb1 11200"}));
    EXPECT_EQ(h.services().listener(), &SPListener::instance());

    plugin::submitRankScore(42);
    EXPECT_EQ(h.calls().take(), Calls{"services.submit ldb1 42"});

    // The signed-in state is asked for on both presses. The answer chooses between an interactive
    // sign-in and showing the leaderboards, and a press does only one of the two.
    h.services().signedIn = false;
    plugin::leaderboardButton();
    EXPECT_EQ(h.calls().take(), (Calls{"services.signedIn?", "services.signIn interactive"}));
    h.services().signedIn = true;
    plugin::leaderboardButton();
    EXPECT_EQ(h.calls().take(), (Calls{"services.signedIn?", "services.showLeaderboards"}));

    plugin::freeGoldButton();
    EXPECT_EQ(h.calls().take(), (Calls{"ads.available? rewarded", "ads.cache rewarded"}));
    // With the placement missing from this set the first press could only request caching. Once it
    // is listed, the same button shows the ad and caches nothing.
    h.ads().available.insert("rewarded");
    plugin::freeGoldButton();
    EXPECT_EQ(h.calls().take(), (Calls{"ads.available? rewarded", "ads.show rewarded"}));

    plugin::itemShopSetUp();
    EXPECT_EQ(h.calls().take(), Calls{"ads.listener"});
    EXPECT_EQ(h.ads().listener(), &AMListener::instance());
}

TEST(StartupServices, BannerPlacementByScreenProfile) {
    GameHarness h;
    // Profiles 0 and 1 share the plain placement, profiles 2 to 7 use the numbered ones shifted by
    // one (2 gives banner1, 7 gives banner6), and 8 falls back to the plain one.
    const char* expected[] = {"banner",  "banner",  "banner1", "banner2", "banner3",
                              "banner4", "banner5", "banner6", "banner"};
    for (int profile = 0; profile <= 8; ++profile) {
        EXPECT_STREQ(plugin::bannerForProfile(profile), expected[profile]) << profile;
        h.calls().clear();
        plugin::showBanner(profile);
        EXPECT_EQ(h.calls().take(), Calls{std::string("ads.show ") + expected[profile]}) << profile;
    }
    EXPECT_STREQ(plugin::bannerForProfile(-1), "banner");
    EXPECT_STREQ(plugin::bannerForProfile(1000), "banner");
}

TEST(StartupServices, RewardAddsGoldThroughTheSetterAndRaisesBothRedrawFlags) {
    GameHarness h;
    h.config().setMoney(500);
    // The starting 500 went through the setter too, so the counters are reset to leave only the
    // write made by the reward.
    h.store().resetCounters();
    ASSERT_FALSE(m_bUpdateGold);
    ASSERT_FALSE(h.config().updateMapGold);

    // The amount argument is 10, yet the balance rises by a fixed 2000: 500 becomes 2500.
    AMListener::instance().onReward("rewarded", "coins", 10);
    EXPECT_EQ(h.config().money, 2500);
    EXPECT_EQ(h.store().values().at("money"), 2500);
    EXPECT_EQ(h.store().writes(), Calls{"money"});
    EXPECT_EQ(h.store().flushCount(), 1);
    EXPECT_TRUE(m_bUpdateGold);
    EXPECT_TRUE(h.config().updateMapGold);

    // Every reward counts, whatever its arguments say.
    AMListener::instance().onReward("", "", -1);
    EXPECT_EQ(h.config().money, 4500);
}

TEST(StartupServices, ARewardDeliveredOffTheMainThreadIsHandledOnTheNextFrame) {
    GameHarness h;
    int before = h.config().money;
    std::thread plugInThread([] { AMListener::instance().onReward("rewarded", "coins", 1); });
    // Joining first means the callback has returned before the balance is read. The unchanged
    // values then show that the reward was queued and not applied on the calling thread.
    plugInThread.join();
    EXPECT_EQ(h.config().money, before);
    EXPECT_FALSE(m_bUpdateGold);
    h.frames(1);
    EXPECT_EQ(h.config().money, before + 2000);
    EXPECT_TRUE(m_bUpdateGold);
    EXPECT_TRUE(h.config().updateMapGold);
}

TEST(StartupServices, DismissCachesAPlacementThatIsNoLongerAvailable) {
    GameHarness h;
    h.calls().clear();
    AMListener::instance().onAdWillDismiss("rewarded");
    EXPECT_EQ(h.calls().take(), (Calls{"ads.available? rewarded", "ads.cache rewarded"}));
    // A placement that is still available is only asked about; a second cache request would show
    // up here as an extra call.
    h.ads().available.insert("rewarded");
    AMListener::instance().onAdWillDismiss("rewarded");
    EXPECT_EQ(h.calls().take(), Calls{"ads.available? rewarded"});
    // The other ad call-backs do nothing.
    AMListener::instance().onAdLoaded("rewarded");
    AMListener::instance().onAdShown("banner");
    AMListener::instance().onAdClicked("banner");
    EXPECT_TRUE(h.calls().take().empty());
}

TEST(StartupServices, OnlyTheConnectedStatusShowsTheLeaderboards) {
    GameHarness h;
    // These codes include the neighbours just above 1000 as well as 0 and 999, so a range check in
    // place of an exact match would be caught.
    for (int code : {1001, 1002, 1003, 0, 999}) {
        h.calls().clear();
        SPListener::instance().onConnectionStatusChanged(code, "status");
        EXPECT_TRUE(h.calls().take().empty()) << code;
    }
    SPListener::instance().onConnectionStatusChanged(1000, "connected");
    EXPECT_EQ(h.calls().take(), Calls{"services.showLeaderboards"});
    SPListener::instance().onScoreSubmitted("ldb1", 5);
    EXPECT_TRUE(h.calls().take().empty());
}

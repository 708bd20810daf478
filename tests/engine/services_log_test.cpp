#include <gtest/gtest.h>

#include <functional>

#include "engine/services/recording_services.h"

using engine::CallLog;
using engine::RecordingAds;
using engine::RecordingServices;

TEST(RecordingServices, EveryCallIsLoggedInItsFixedForm) {
    CallLog log;
    RecordingServices s(log);
    RecordingAds a(log);
    struct Case {
        std::function<void()> call;
        const char* logged;
    };
    // The listeners do nothing here; only their addresses matter, which the recorders must hand
    // back unchanged at the end of the test.
    engine::GameServicesListener sl;
    engine::AdsListener al;
    const Case cases[] = {
        {[&] { s.init(); }, "services.init"},
        {[&] { s.setListener(&sl); }, "services.listener"},
        {[&] { s.isSignedIn(); }, "services.signedIn?"},
        {[&] { s.signIn(true); }, "services.signIn interactive"},
        {[&] { s.signIn(false); }, "services.signIn silent"},
        {[&] { s.submitScore("ldb1", 11200); }, "services.submit ldb1 11200"},
        {[&] { s.submitScore("ldb1", 0); }, "services.submit ldb1 0"},
        {[&] { s.showAllLeaderboards(); }, "services.showLeaderboards"},
        {[&] { a.initNetwork(); }, "ads.initNetwork"},
        {[&] { a.init(); }, "ads.init"},
        {[&] { a.setListener(&al); }, "ads.listener"},
        {[&] { a.show("banner3"); }, "ads.show banner3"},
        {[&] { a.hide("banner3"); }, "ads.hide banner3"},
        {[&] { a.isAvailable("rewarded"); }, "ads.available? rewarded"},
        {[&] { a.cache("rewarded"); }, "ads.cache rewarded"},
    };
    for (const Case& c : cases) {
        c.call();
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(log.calls().empty());
        EXPECT_EQ(log.calls().back(), c.logged);
    }
    // The loop looks only at the newest line, so a call that logged two lines would pass it; one
    // line per row in total rules that out.
    EXPECT_EQ(log.calls().size(), std::size(cases));
    EXPECT_EQ(s.listener(), &sl);
    EXPECT_EQ(a.listener(), &al);
}

TEST(RecordingServices, TakeReturnsTheCallsSinceTheLastTake) {
    CallLog log;
    RecordingServices s(log);
    s.init();
    s.showAllLeaderboards();
    EXPECT_EQ(log.take(), (std::vector<std::string>{"services.init", "services.showLeaderboards"}));
    EXPECT_TRUE(log.calls().empty());
    s.submitScore("ldb1", 5);
    EXPECT_EQ(log.take(), std::vector<std::string>{"services.submit ldb1 5"});
    // take() empties the log as it returns it, so a second take with no call in between gives an
    // empty list.
    EXPECT_TRUE(log.take().empty());
}

TEST(RecordingServices, AnswersComeFromTheTestsSettings) {
    CallLog log;
    RecordingServices s(log);
    RecordingAds a(log);
    EXPECT_FALSE(s.isSignedIn());
    s.signedIn = true;
    EXPECT_TRUE(s.isSignedIn());
    EXPECT_FALSE(a.isAvailable("rewarded"));
    a.available.insert("rewarded");
    EXPECT_TRUE(a.isAvailable("rewarded"));
    // Availability is kept per name: adding "rewarded" does not make "banner" available.
    EXPECT_FALSE(a.isAvailable("banner"));
}

TEST(RecordingAds, ShownBannerFollowsShowAndHideOfBannerPlacements) {
    CallLog log;
    RecordingAds a(log);
    EXPECT_EQ(a.shownBanner, "");
    a.show("banner3");
    EXPECT_EQ(a.shownBanner, "banner3");
    a.hide("banner1");  // hiding a placement that is not shown is harmless
    EXPECT_EQ(a.shownBanner, "banner3");
    a.show("rewarded");  // a full-screen placement is not a banner
    EXPECT_EQ(a.shownBanner, "banner3");
    a.hide("banner3");
    EXPECT_EQ(a.shownBanner, "");
    a.show("banner");
    a.show("banner6");
    // Showing a second banner replaces the first without a hide in between, as one name is
    // remembered at a time.
    EXPECT_EQ(a.shownBanner, "banner6");
}

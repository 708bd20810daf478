// The local services and ads: sign-in call-backs on the next frame, each board's best kept in the data
// file and shown over the scene until tapped, banners, and the rewarded countdown.
#include "engine/services/local_services.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "binary_runner.h"
#include "engine/core/scene.h"
#include "engine/director/scene_manager.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/touch.h"
#include "engine/render/null_renderer.h"
#include "engine/resources/assets.h"
#include "engine/store/sqlite_store.h"

using engine::LocalAds;
using engine::LocalServices;

namespace {

// Keeps the rectangles filled in the latest frame. Each beginFrame empties the list, so after
// frames(n) a test sees what the last of the n frames drew, not a running total. Both overrides
// call the base first, which leaves NullRenderer's own behaviour in place.
class FillCounter : public engine::NullRenderer {
  public:
    void beginFrame() override {
        NullRenderer::beginFrame();
        fills.clear();
    }
    void fillRect(const engine::Rect& r, engine::Color4B c) override {
        NullRenderer::fillRect(r, c);
        fills.push_back(r);
    }
    std::vector<engine::Rect> fills;
};

struct ServicesEar : engine::GameServicesListener {
    std::vector<int> codes;
    void onConnectionStatusChanged(int code, const std::string&) override { codes.push_back(code); }
};

// Behaves like the game's ads listener: a dismissed placement that is no longer available is cached.
struct AdsEar : engine::AdsListener {
    // Must be set before a dismissal can arrive, because onAdWillDismiss calls through it without
    // a check.
    engine::Ads* ads = nullptr;
    // Call-backs in order of arrival, so a comparison with a whole list checks their order as well
    // as their number.
    std::vector<std::string> events;
    void onAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
    void onAdShown(const std::string& p) override { events.push_back("shown " + p); }
    void onReward(const std::string& p, const std::string&, double) override {
        events.push_back("reward " + p);
    }
    void onAdWillDismiss(const std::string& p) override {
        events.push_back("dismiss " + p);
        // This calls back into the ads object from inside its own call-back, so the ads must cope
        // with a cache request while they are still closing a video.
        if (!ads->isAvailable(p)) ads->cache(p);
    }
};

class LocalServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene manager is one instance for the whole process, so each test starts by clearing
        // what an earlier one left. The reset comes before the renderer is set.
        sm().reset();
        sm().setRenderer(&renderer);
        engine::SqliteStore::setReporter([](const std::string&) {});
    }
    void TearDown() override {
        // By now the locals of the test body, such as the services and ads, are destroyed, while
        // the renderer member is still alive.
        sm().reset();
        engine::SqliteStore::setReporter(nullptr);
    }
    static engine::SceneManager& sm() { return engine::SceneManager::instance(); }
    void frames(int n) {
        // A frame is a fixed sixtieth of a second, so timed behaviour can be counted in frames: 60
        // are one second, whatever the real clock does.
        for (int i = 0; i < n; ++i) sm().runFrame(1.0 / 60.0);
    }
    // Without a view the window is the design area with y down.
    void tap(float x, float y) {
        // Takes design coordinates with y up and flips them for the window: a tap at y 20 goes in
        // as 1116, near the bottom edge. Press and release each get a frame, so a tap also moves
        // any countdown on by two frames.
        sm().touchBegan(0, {x, 1136.f - y});
        frames(1);
        sm().touchEnded(0, {x, 1136.f - y});
        frames(1);
    }
    // A running scene that counts the touches reaching it.
    int* countingScene() {
        engine::Scene* scene = engine::Scene::create();
        auto* listener = engine::TouchListener::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::TouchEvent*) {
            ++sceneTouches;
            return true;
        };
        engine::EventDispatcher::instance().addListenerWithSceneGraphPriority(listener, scene);
        sm().runWithScene(scene);
        frames(1);
        // Points at the fixture's own counter, so a test can read it again after each tap. The
        // count rises when a touch begins, which makes one tap add one.
        return &sceneTouches;
    }
    FillCounter renderer;
    int sceneTouches = 0;
    hosttest::TempDir dir;
};

}  // namespace

TEST_F(LocalServicesTest, SignInSucceedsAndTheListenerHearsConnectedOnTheNextFrame) {
    LocalServices services(nullptr);
    ServicesEar ear;
    services.setListener(&ear);
    EXPECT_FALSE(services.isSignedIn());
    // The state changes inside the call, but the listener is told later. Code that reacts to the
    // call-back can therefore rely on isSignedIn already being true.
    services.signIn(true);
    EXPECT_TRUE(services.isSignedIn());
    EXPECT_TRUE(ear.codes.empty()) << "call-backs wait for the main loop";
    frames(1);
    // The braces make a list holding the one code 1000; parentheses would make a thousand zeros.
    EXPECT_EQ(ear.codes, std::vector<int>{1000});
    frames(3);
    EXPECT_EQ(ear.codes.size(), 1u);
}

TEST_F(LocalServicesTest, EachBoardKeepsItsBestScoreWithItsDateInTheDataFile) {
    {
        // The inner block ends the first run: the services go before the store whose connection
        // they use, and the file is then opened afresh below.
        engine::SqliteStore store(dir.path());
        LocalServices services(store.connection());
        services.setFixedTime(1766570733);  // 2025-12-24
        services.submitScore("ldb1", 900);
        services.submitScore("ldb1", 11200);
        services.setFixedTime(1766657133);  // a day later: neither a lower nor an equal score replaces it
        for (long s : {300L, 11200L, 50L}) services.submitScore("ldb1", s);
        services.submitScore("other", 99999);
        std::vector<engine::ScoreEntry> best = services.bestScores(10);
        // Six submissions over two boards give two entries, the highest score first: 99999 before
        // 11200. The argument of bestScores limits the number of boards returned.
        ASSERT_EQ(best.size(), 2u);
        EXPECT_EQ(best[0].board, "other");
        EXPECT_EQ(best[0].score, 99999);
        EXPECT_EQ(best[1].board, "ldb1");
        EXPECT_EQ(best[1].score, 11200);
        // Still the first day's time, which shows that the equal 11200 sent a day later did not
        // refresh the date.
        EXPECT_EQ(best[1].at, "2025-12-24T10:05:33Z");
        EXPECT_EQ(services.bestScores(1).size(), 1u);
    }
    // Another run reads them back from the leaderboard table: one row per board.
    engine::SqliteStore store(dir.path());
    LocalServices services(store.connection());
    std::vector<engine::ScoreEntry> best = services.bestScores(10);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[1].score, 11200);
    sqlite3_stmt* st = nullptr;
    // Counts the stored rows directly, since bestScores alone could hide surplus rows by picking
    // one for each board.
    ASSERT_EQ(sqlite3_prepare_v2(store.connection(), "SELECT count(*) FROM leaderboard", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    // SQLite's plain close refuses a connection that still has an unfinished statement, so the
    // statement is released before the store goes.
    sqlite3_finalize(st);
    // Beating the best replaces it, date and all.
    services.setFixedTime(1766743533);
    services.submitScore("ldb1", 12000);
    // The board stays at index 1, as 12000 is still below the 99999 of the other one.
    EXPECT_EQ(services.bestScores(10)[1].score, 12000);
    EXPECT_EQ(services.bestScores(10)[1].at, "2025-12-26T10:05:33Z");
}

TEST_F(LocalServicesTest, AnOldLogOfEverySubmissionIsTidiedToEachBoardsBest) {
    {
        engine::SqliteStore store(dir.path());
        // The table is made by hand before any LocalServices sees the file. It has no key, so one
        // board can hold many rows, including equal scores.
        ASSERT_EQ(
            sqlite3_exec(store.connection(),
                         "CREATE TABLE leaderboard(board TEXT, score INTEGER, at TEXT);"
                         "INSERT INTO leaderboard VALUES('ldb1', 11496, '2026-12-20T09:00:00Z'),"
                         "('ldb1', 11496, '2026-12-19T09:00:00Z'), ('ldb1', 11496, '2026-12-21T09:00:00Z'),"
                         "('ldb1', 0, '2026-12-18T09:00:00Z'), ('other', 5, '2026-12-01T09:00:00Z')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    engine::SqliteStore store(dir.path());
    LocalServices services(store.connection());
    std::vector<engine::ScoreEntry> best = services.bestScores(10);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].score, 11496);
    // The score decides first and the date only breaks ties: the row with 0 is dated the 18th, yet
    // the 19th wins among the three rows with 11496, though it was not inserted first. Dates in
    // this form sort as text in time order.
    EXPECT_EQ(best[0].at, "2026-12-19T09:00:00Z") << "the earliest of equal bests";
    EXPECT_EQ(best[1].board, "other");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(store.connection(), "SELECT count(*) FROM leaderboard", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Five rows went in, four for one board and one for the other.
    EXPECT_EQ(sqlite3_column_int(st, 0), 2) << "the log rows are gone from the file";
    sqlite3_finalize(st);
}

TEST_F(LocalServicesTest, WithoutADataFileTheBestIsKeptForTheRun) {
    LocalServices services(nullptr);
    // The highest score is in the middle, so keeping just the first or the last submission would
    // fail.
    for (long s : {40L, 700L, 20L}) services.submitScore("ldb1", s);
    std::vector<engine::ScoreEntry> best = services.bestScores(10);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].score, 700);
}

TEST_F(LocalServicesTest, TheLeaderboardCoversTheSceneUntilTappedAndTakesThatTap) {
    int* touches = countingScene();
    LocalServices services(nullptr);
    services.submitScore("ldb1", 1234);
    services.showAllLeaderboards();
    frames(1);
    EXPECT_TRUE(services.leaderboardShown());
    EXPECT_GT(renderer.fills.size(), 10u) << "a panel and its text are drawn";
    tap(320, 568);
    EXPECT_EQ(*touches, 0) << "the tap that closes the leaderboard is not the scene's";
    EXPECT_FALSE(services.leaderboardShown());
    // The list of fills still belongs to the last drawn frame, so a fresh frame is run before
    // checking that the panel is gone.
    frames(1);
    EXPECT_TRUE(renderer.fills.empty());
    tap(320, 568);
    // The same tap now arrives, which proves that the scene's listener works and that the earlier
    // zero came from the leaderboard taking the touch.
    EXPECT_EQ(*touches, 1);
}

TEST_F(LocalServicesTest, ABannerIsAStripAtTheBottomUntilItsPlacementIsHidden) {
    int* touches = countingScene();
    LocalAds ads(true);
    // A banner needs no cache call first, unlike the rewarded placement.
    ads.show("banner3");
    frames(1);
    EXPECT_EQ(ads.shownBanner(), "banner3");
    ASSERT_FALSE(renderer.fills.empty());
    // Here y runs up from the bottom, so a small maxY means low on the screen.
    for (const engine::Rect& r : renderer.fills) EXPECT_LT(r.maxY(), 60.f) << "drawn above the bottom strip";
    tap(320, 20);
    EXPECT_EQ(*touches, 1) << "the placeholder banner lets taps through";
    ads.hide("banner1");
    EXPECT_EQ(ads.shownBanner(), "banner3") << "hiding another placement changes nothing";
    ads.hide("banner3");
    frames(1);
    EXPECT_EQ(ads.shownBanner(), "");
    EXPECT_TRUE(renderer.fills.empty());
}

TEST_F(LocalServicesTest, TheRewardedVideoCountsDownThreeSecondsThenRewardsOnce) {
    int* touches = countingScene();
    LocalAds ads(true);
    AdsEar ear;
    ear.ads = &ads;
    ads.setListener(&ear);
    EXPECT_FALSE(ads.isAvailable("rewarded"));
    ads.show("rewarded");
    EXPECT_FALSE(ads.videoPlaying()) << "nothing to show before a cache";
    ads.cache("rewarded");
    EXPECT_TRUE(ads.isAvailable("rewarded"));
    frames(1);
    // The placement was available as soon as it was cached; only the news of it waited for a
    // frame.
    EXPECT_EQ(ear.events, std::vector<std::string>{"loaded rewarded"});
    ads.show("rewarded");
    EXPECT_TRUE(ads.videoPlaying());
    EXPECT_FALSE(ads.isAvailable("rewarded")) << "a load is used up by its showing";
    tap(320, 568);
    EXPECT_EQ(*touches, 0) << "the video holds the screen";
    frames(177);  // 179 frames since the show: just short of 3 s
    // The two events are the load and the showing. The tap used 2 frames and 177 followed: 179 /
    // 60 is about 2.98 s, so no reward is due until the next frame makes it 3 s.
    EXPECT_EQ(ear.events.size(), 2u);
    frames(1);
    EXPECT_FALSE(ads.videoPlaying());
    // The reward comes before the dismissal. The reload made during the dismissal has not been
    // announced yet, so no second "loaded" ends the list.
    EXPECT_EQ(ear.events, (std::vector<std::string>{"loaded rewarded", "shown rewarded", "reward rewarded",
                                                    "dismiss rewarded"}));
    // The listener cached it again while being dismissed.
    EXPECT_TRUE(ads.isAvailable("rewarded"));
    // Five seconds, longer than a whole countdown: the reloaded video must not start or pay out by
    // itself. Rewards are counted by name because the reload adds events of its own.
    frames(300);
    EXPECT_EQ(std::count(ear.events.begin(), ear.events.end(), "reward rewarded"), 1);
}

TEST_F(LocalServicesTest, WithAdsOffNothingIsAvailableOrDrawn) {
    LocalAds ads(false);
    AdsEar ear;
    ear.ads = &ads;
    ads.setListener(&ear);
    ads.cache("rewarded");
    ads.show("rewarded");
    ads.show("banner");
    // More than the 180 frames of a countdown, so a reward that was merely late would show up.
    frames(200);
    EXPECT_FALSE(ads.isAvailable("rewarded"));
    EXPECT_EQ(ads.shownBanner(), "");
    EXPECT_FALSE(ads.videoPlaying());
    EXPECT_TRUE(renderer.fills.empty());
    EXPECT_TRUE(ear.events.empty());
}

// The stand-ins drawn with the game's pictures: quads of the given cells instead of flat fills.
class QuadLog : public FillCounter {
  public:
    void beginFrame() override {
        // Clears the fills through the base, so both lists describe the same frame.
        FillCounter::beginFrame();
        quads.clear();
    }
    void drawQuad(const engine::Quad& q) override {
        FillCounter::drawQuad(q);
        quads.push_back(q);
    }
    /// The cells drawn in the last frame, by their x and y.
    std::vector<std::pair<float, float>> cells() const {
        std::vector<std::pair<float, float>> out;
        // The corner of the source rectangle is enough to tell the cells apart, and the order is
        // that of drawing.
        for (const engine::Quad& q : quads) out.push_back({q.texRect.origin.x, q.texRect.origin.y});
        return out;
    }
    std::vector<engine::Quad> quads;
};

// A fixture of its own, because these tests record quads and need the real assets folder.
class LocalAdsArtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sm().reset();
        sm().setRenderer(&renderer);
        // The root is shared by the whole process, so it is saved here and put back in TearDown
        // for the tests that follow.
        savedRoot = engine::Assets::root();
        engine::Assets::setRoot(LAKESHINE_ASSETS_DIR);
    }
    void TearDown() override {
        sm().reset();
        engine::Assets::setRoot(savedRoot);
    }
    static engine::SceneManager& sm() { return engine::SceneManager::instance(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) sm().runFrame(1.0 / 60.0);
    }
    static LocalAds::Art art() {
        LocalAds::Art a;
        a.banner = {"image/standin.png", {0, 0, 640, 48}};
        // The cards sit side by side at x 0, 440 and 880. Index 0 is shown with three seconds left
        // and index 2 with one, so their order matters.
        for (int i = 0; i < 3; ++i) a.card[i] = {"image/standin.png", {440.f * float(i), 48, 440, 360}};
        a.loading = {"image/standin.png", {0, 408, 400, 96}};
        return a;
    }
    QuadLog renderer;
    std::string savedRoot;
};

TEST_F(LocalAdsArtTest, TheBannerIsThePictureAlongTheBottom) {
    sm().runWithScene(engine::Scene::create());
    LocalAds ads(true);
    ads.setArt(art());
    ads.show("banner");
    frames(1);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_TRUE(renderer.fills.empty()) << "no placeholder strip under the picture";
    const engine::Quad& q = renderer.quads[0];
    // The quad's own origin lands on the bottom left corner of the design area, and its size
    // equals the cell's, so the picture is not scaled.
    EXPECT_EQ(q.transform.apply({0, 0}).x, 0);
    EXPECT_EQ(q.transform.apply({0, 0}).y, 0);
    EXPECT_EQ(q.size.width, 640);
    EXPECT_EQ(q.size.height, 48);
}

TEST_F(LocalAdsArtTest, TheFirstTapShowsAtOnceThatAVideoIsComingThenTheCardCountsDown) {
    sm().runWithScene(engine::Scene::create());
    LocalAds ads(true);
    ads.setArt(art());
    AdsEar ear;
    ear.ads = &ads;
    ads.setListener(&ear);
    // The game's first tap on "Free gold" only asks for a load: the note shows in the next frame.
    ads.cache("rewarded");
    frames(1);
    EXPECT_EQ(renderer.cells(), (std::vector<std::pair<float, float>>{{0, 408}}));
    // With the frame already run, this goes two frames past the note's time, so rounding in the
    // summed frame times cannot decide the result.
    frames(int(LocalAds::kLoadingSeconds * 60) + 1);
    EXPECT_TRUE(renderer.quads.empty()) << "the note goes away on its own";
    // The second tap plays the video: the card for 3, then 2, then 1 second left.
    ads.cache("rewarded");  // already loaded: no second note
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
    ads.show("rewarded");
    frames(1);
    // One frame in, nearly 3 s are left. The steps of 60 below reach frames 61, 121 and 181, each
    // just past a whole second: the second card, the third, then the end.
    EXPECT_EQ(renderer.cells(), (std::vector<std::pair<float, float>>{{0, 48}}));
    frames(60);
    EXPECT_EQ(renderer.cells(), (std::vector<std::pair<float, float>>{{440, 48}}));
    frames(60);
    EXPECT_EQ(renderer.cells(), (std::vector<std::pair<float, float>>{{880, 48}}));
    frames(60);
    EXPECT_FALSE(ads.videoPlaying());
    // The listener's reload as the video closed shows no note.
    EXPECT_TRUE(ads.isAvailable("rewarded"));
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(LocalAdsArtTest, AMissingPictureKeepsThePlainStandIn) {
    sm().runWithScene(engine::Scene::create());
    LocalAds ads(true);
    LocalAds::Art a = art();
    // Just the banner's path is broken, so the fallback is tried with art set rather than with
    // none.
    a.banner.path = "image/no_such_picture.png";
    ads.setArt(a);
    ads.show("banner");
    frames(1);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_FALSE(renderer.fills.empty());
}

TEST_F(LocalAdsArtTest, TheLeaderboardIsThePanelWithEachBoardsBestAndItsDateInDigits) {
    sm().runWithScene(engine::Scene::create());
    LocalServices services(nullptr);
    services.setArt({{"image/standin.png", {0, 504, 560, 640}}, {"image/goldnum.png", {0, 24, 24, 34}}});
    services.setFixedTime(1766570733);  // 2025-12-24
    services.submitScore("ldb1", 12800);
    services.showAllLeaderboards();
    frames(1);
    // The date counts as 20251224: its separators draw no quads.
    ASSERT_EQ(renderer.quads.size(), 1u + 5u + 8u)
        << "the panel, five digits of the score, eight of the date";
    // The panel is drawn first, so the digits lie over it.
    EXPECT_EQ(renderer.quads[0].texRect.origin.y, 504);
    // The score's digits, left to right: 1 2 8 0 0 (cells 24 wide from x 0).
    std::vector<std::pair<float, float>> digits;
    for (size_t i = 1; i <= 5; ++i)
        digits.push_back({renderer.quads[i].transform.tx, renderer.quads[i].texRect.origin.x});
    // Sorting by screen position makes the check independent of the order in which the digits are
    // drawn.
    std::sort(digits.begin(), digits.end());
    std::vector<float> cells;
    // The digit cells run from 0 upwards, 24 apart, so a source x of 48 is a 2 and 192 is an 8.
    for (auto& d : digits) cells.push_back(d.second / 24);
    EXPECT_EQ(cells, (std::vector<float>{1, 2, 8, 0, 0}));
}

/*
 * Forwards the game's leaderboard and advert requests to the engine's services and ads modules,
 * and turns their call-backs into game state. A reward goes through onMainThread to GameConfig,
 * which saves the new money, and then raises two flags for screens to pick up. initAtStartup has
 * to come first, since it fixes which thread counts as the main one.
 */
#include "services/PluginCalls.h"

#include <thread>

#include "engine/director/scene_manager.h"
#include "engine/platform.h"
#include "scenes/ShopRules.h"
#include "state/GameConfig.h"

bool m_bUpdateGold = false;

namespace {

constexpr const char* kLeaderboard = "ldb1";
constexpr const char* kRewarded = "rewarded";
constexpr int kRewardGold = 2000;
constexpr int kConnected = 1000;
// The order matters: bannerForProfile finds profile n at index n - 1.
constexpr const char* kBanners[] = {"banner",  "banner1", "banner2", "banner3",
                                    "banner4", "banner5", "banner6"};

// Returned by reference so that initAtStartup can overwrite it; until then it holds the id of
// whichever thread asked first.
std::thread::id& mainThread() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

// Runs fn now on the main thread, or queues it there when the plug-in called from elsewhere.
template <class Fn>
void onMainThread(Fn fn) {
    if (std::this_thread::get_id() == mainThread())
        fn();
    else
        engine::SceneManager::instance().runOnMainThread(std::move(fn));
}

}  // namespace

SPListener& SPListener::instance() {
    static SPListener l;
    return l;
}

void SPListener::onConnectionStatusChanged(int code, const std::string&) {
    if (code != kConnected) return;
    onMainThread([] { engine::services().showAllLeaderboards(); });
}

AMListener& AMListener::instance() {
    static AMListener l;
    return l;
}

// The reported amount is ignored: each reward adds 2000, so 8000 becomes 10000. Without a
// GameConfig the reward is dropped and neither flag is raised.
void AMListener::onReward(const std::string&, const std::string&, double) {
    onMainThread([] {
        GameConfig* config = GameConfig::getSingletonPtr();
        if (!config) return;
        config->setMoney(shop::saturatingAdd(config->money, kRewardGold));  // never wraps past INT_MAX
        m_bUpdateGold = true;
        config->updateMapGold = true;
    });
}

// The placement is captured by value, because a queued call runs after the caller's string may be
// gone.
void AMListener::onAdWillDismiss(const std::string& placement) {
    onMainThread([placement] {
        if (!engine::ads().isAvailable(placement)) engine::ads().cache(placement);
    });
}

namespace plugin {

void initAtStartup() {
    // Recorded before the modules start, so a call-back during their set-up is already compared
    // with the right thread.
    mainThread() = std::this_thread::get_id();
    engine::ads().initNetwork();
    engine::ads().init();
    engine::services().init();
}

void mapSelectionSetUp() {
    hideAllBanners();
    engine::services().setListener(&SPListener::instance());
    engine::services().init();
    const GameConfig* config = GameConfig::getSingletonPtr();
    submitRankScore(config ? config->totalRankScore : 0);
}

void submitRankScore(int totalRankScore) {
    engine::services().submitScore(kLeaderboard, totalRankScore);
}

void leaderboardButton() {
    if (engine::services().isSignedIn())
        engine::services().showAllLeaderboards();
    else
        engine::services().signIn(true);
}

void hideAllBanners() {
    for (const char* banner : kBanners) engine::ads().hide(banner);
}

const char* bannerForProfile(int profile) {
    // Profile 1 and anything outside 1..7 use the plain placement.
    if (profile < 2 || profile > 7) return kBanners[0];
    // Profile 3 gives index 2, "banner2"; profile 7 gives the last entry, "banner6".
    return kBanners[profile - 1];
}

void showBanner(int screenProfile) {
    engine::ads().show(bannerForProfile(screenProfile));
}

void freeGoldButton() {
    if (engine::ads().isAvailable(kRewarded))
        engine::ads().show(kRewarded);
    else
        engine::ads().cache(kRewarded);
}

void itemShopSetUp() {
    engine::ads().setListener(&AMListener::instance());
}

}  // namespace plugin

// The game's calls into the services-and-ads plug-in, each with its fixed shape, and the two listener
// objects (one of each for the process).
#pragma once

#include "engine/services/services.h"

/// Raised by a rewarded video's reward; the item shop redraws its gold and clears it.
extern bool m_bUpdateGold;

/// Call-backs of both listeners are handled on the thread that ran initAtStartup (the engine's main
/// thread); one delivered on any other thread is handed to the main thread and handled next frame.
class SPListener : public engine::GameServicesListener {
  public:
    static SPListener& instance();
    void onConnectionStatusChanged(int code, const std::string& message) override;
};

class AMListener : public engine::AdsListener {
  public:
    static AMListener& instance();
    void onReward(const std::string& placement, const std::string& currency, double amount) override;
    void onAdWillDismiss(const std::string& placement) override;
};

namespace plugin {

/// Start-up: the ad network module, the generic ads module, then game services.
void initAtStartup();
/// Map selection set-up: hide the seven banners, then services listener, services init, and submit
/// totalRankScore to "ldb1".
void mapSelectionSetUp();
/// Submits the accumulated leaderboard score to "ldb1".
void submitRankScore(int totalRankScore);
/// Leaderboard button: show all leaderboards when signed in, else sign in (interactive).
void leaderboardButton();
/// Hides the seven banner placements in order "banner", "banner1" ... "banner6".
void hideAllBanners();
/// The banner placement of a screen profile: "banner" for 1 and any value outside 2..7.
const char* bannerForProfile(int profile);
void showBanner(int screenProfile);
/// Free gold: show "rewarded" when available, else cache it for a later press.
void freeGoldButton();
/// Item shop set-up: the ads listener.
void itemShopSetUp();

}  // namespace plugin

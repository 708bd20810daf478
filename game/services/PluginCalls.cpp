// Placeholder until the adapter is built.
#include "services/PluginCalls.h"

bool m_bUpdateGold = false;
SPListener& SPListener::instance() { static SPListener l; return l; }
void SPListener::onConnectionStatusChanged(int, const std::string&) {}
AMListener& AMListener::instance() { static AMListener l; return l; }
void AMListener::onReward(const std::string&, const std::string&, double) {}
void AMListener::onAdWillDismiss(const std::string&) {}
namespace plugin {
void initAtStartup() {}
void mapSelectionSetUp() {}
void submitRankScore(int) {}
void leaderboardButton() {}
void hideAllBanners() {}
const char* bannerForProfile(int) { return "banner"; }
void showBanner(int) {}
void freeGoldButton() {}
void itemShopSetUp() {}
}  // namespace plugin

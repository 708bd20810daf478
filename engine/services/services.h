// The services-and-ads plug-in interface: game services (sign-in, leaderboards) and ads (named
// placements). Call-backs reach the listeners on the main thread.
#pragma once

#include <string>

namespace engine {

class GameServicesListener {
  public:
    virtual ~GameServicesListener() = default;
    /// 1000 connected, 1001 disconnected, 1002 connection error, 1003 server auth code fetched.
    virtual void onConnectionStatusChanged(int code, const std::string& message) {
        (void)code, (void)message;
    }
    virtual void onScoreSubmitted(const std::string& board, long score) { (void)board, (void)score; }
};

class GameServices {
  public:
    virtual ~GameServices() = default;
    virtual void init() = 0;
    /// The listener must outlive the plug-in's use of it (not owned).
    virtual void setListener(GameServicesListener* listener) = 0;
    virtual bool isSignedIn() = 0;
    virtual void signIn(bool interactive) = 0;
    virtual void submitScore(const std::string& board, long score) = 0;
    virtual void showAllLeaderboards() = 0;
};

class AdsListener {
  public:
    virtual ~AdsListener() = default;
    virtual void onAdLoaded(const std::string& placement) { (void)placement; }
    virtual void onAdShown(const std::string& placement) { (void)placement; }
    virtual void onAdClicked(const std::string& placement) { (void)placement; }
    virtual void onAdWillDismiss(const std::string& placement) { (void)placement; }
    virtual void onReward(const std::string& placement, const std::string& currency, double amount) {
        (void)placement, (void)currency, (void)amount;
    }
};

class Ads {
  public:
    virtual ~Ads() = default;
    /// The ad network module, then the generic ads module.
    virtual void initNetwork() = 0;
    virtual void init() = 0;
    virtual void setListener(AdsListener* listener) = 0;
    virtual void show(const std::string& placement) = 0;
    /// Harmless for a placement that is not shown.
    virtual void hide(const std::string& placement) = 0;
    virtual bool isAvailable(const std::string& placement) = 0;
    /// Requests a load for a later show.
    virtual void cache(const std::string& placement) = 0;
};

}  // namespace engine

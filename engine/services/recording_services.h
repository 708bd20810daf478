// Recording implementations of the plug-in for tests: every call is logged as a string such as
// "ads.hide banner3" or "services.submit ldb1 11200"; tests drive the listeners' call-backs by hand.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/services/services.h"

namespace engine {

class CallLog {
  public:
    void add(std::string s) { calls_.push_back(std::move(s)); }
    const std::vector<std::string>& calls() const { return calls_; }
    /// The calls since the last take (and forgets them).
    std::vector<std::string> take();
    void clear() { calls_.clear(); }

  private:
    std::vector<std::string> calls_;
};

class RecordingServices : public GameServices {
  public:
    explicit RecordingServices(CallLog& log) : log_(log) {}
    void init() override;
    void setListener(GameServicesListener* l) override;
    bool isSignedIn() override;
    void signIn(bool interactive) override;
    void submitScore(const std::string& board, long score) override;
    void showAllLeaderboards() override;

    GameServicesListener* listener() const { return listener_; }
    bool signedIn = false;

  private:
    CallLog& log_;
    GameServicesListener* listener_ = nullptr;
};

class RecordingAds : public Ads {
  public:
    explicit RecordingAds(CallLog& log) : log_(log) {}
    void initNetwork() override;
    void init() override;
    void setListener(AdsListener* l) override;
    void show(const std::string& placement) override;
    void hide(const std::string& placement) override;
    bool isAvailable(const std::string& placement) override;
    void cache(const std::string& placement) override;

    AdsListener* listener() const { return listener_; }
    /// Placements that report available.
    std::set<std::string> available;
    /// The banner placement shown and not hidden since, or "".
    std::string shownBanner;

  private:
    CallLog& log_;
    AdsListener* listener_ = nullptr;
};

}  // namespace engine

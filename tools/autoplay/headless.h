// A headless game for tools: the real application object on the null renderer, an in-memory store
// (optionally pre-filled), recording audio and plug-in, a fixed seed and a 640 x 1136 view, driven at
// exactly 1/60 s a frame. One at a time per process; the destructor tears the engine and the game
// state down so the next one starts from nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/AppDelegate.h"
#include "app/NullBackends.h"
#include "player.h"

namespace autoplay {

struct HeadlessOptions {
    /// Keys written into the store before launch (booleans as 0 / 1).
    std::map<std::string, int> store{};
    uint32_t seed = 1;
    /// Asset root; "" takes the build's generated assets.
    std::string assets{};
};

class HeadlessGame : public Driver {
  public:
    explicit HeadlessGame(HeadlessOptions options);
    ~HeadlessGame() override;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// didFinishLaunching and one frame. False when the game did not start.
    bool launch();
    bool frames(int n) override;
    /// The logs of audio and plug-in calls are emptied after every level, so a long run stays flat.
    void levelDone() override;

    engine::MemoryStore& store() { return backends_.store; }
    engine::NullRenderer& renderer() { return backends_.renderer; }
    static std::string defaultAssets();

  private:
    HeadlessOptions options_;
    NullBackends backends_;
    AppDelegate app_;
    bool launched_ = false;
};

}  // namespace autoplay

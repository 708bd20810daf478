// GameHarness: boots the real application object headless (null renderer, in-memory store, recording
// audio and plug-in, fixed seed, 640 x 1136 frame) and drives it frame by frame. One harness per test;
// its destructor tears the engine and the game state down so tests do not see each other.
//
//   GameHarness h;                          // fresh store, launched, first scene in place
//   h.tap(320, 200);                        // design points
//   h.seconds(0.5);
//   auto* map = h.runningAs<SelectMapScene>();
//
//   GameHarness h(GameHarness::Options{.launch = false});
//   h.store().preset("money", 42);          // pre-fill, then launch
//   h.launch();
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/NullBackends.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/core/sprite.h"
#include "engine/director/scene_manager.h"
#include "engine/render/null_renderer.h"
#include "engine/services/recording_services.h"
#include "engine/store/memory_store.h"
#include "state/GameConfig.h"

class GameHarness {
  public:
    struct Options {
        /// Keys written into the store before launch (booleans as 0 / 1), without counting as writes.
        std::map<std::string, int> store{};
        /// The window frame in pixels the render view gets.
        engine::Size frame{640, 1136};
        uint32_t seed = 20240601;
        /// Launch in the constructor; otherwise call launch() after preparing the store.
        bool launch = true;
        /// Asset root; the generated assets of the build by default, "" for none (every image missing).
        std::string assets = defaultAssets();
    };
    static std::string defaultAssets();

    GameHarness() : GameHarness(Options{}) {}
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    /// didFinishLaunching, then one frame so the first scene is running. Returns its result.
    bool launch();
    bool launched() const { return launched_; }

    /// Advances n frames of 1/60 s each.
    void frames(int n);
    /// Advances whole frames covering s seconds (rounded to the nearest frame).
    void seconds(double s);

    /// A tap at a design point: began, one frame, ended, one frame.
    void tap(float x, float y);
    void press(float x, float y, int id = 0);
    void move(float x, float y, int id = 0);
    /// Ends the touch and runs one frame.
    void release(float x, float y, int id = 0);

    engine::Scene* running() const;
    template <class T>
    T* runningAs() const {
        return dynamic_cast<T*>(running());
    }
    std::vector<engine::Scene*> stack() const;

    GameConfig& config() const { return GameConfig::getSingleton(); }
    engine::MemoryStore& store() { return backends_.store; }
    engine::RecordingAudio& audio() { return backends_.audio; }
    engine::CallLog& calls() { return backends_.calls; }
    engine::RecordingServices& services() { return backends_.services; }
    engine::RecordingAds& ads() { return backends_.ads; }
    engine::NullRenderer& renderer() { return backends_.renderer; }
    AppDelegate& app() { return app_; }

    /// Every asset the engine was asked for since launch (kind, path, cell).
    struct AssetRequest {
        std::string kind, path;
        engine::Rect rect;
    };
    const std::vector<AssetRequest>& assetRequests() const { return assets_; }

    static constexpr double kFrame = 1.0 / 60.0;

  private:
    engine::Vec2 toView(float x, float y) const;

    Options options_;
    NullBackends backends_;
    AppDelegate app_;
    std::vector<AssetRequest> assets_;
    engine::Size savedDefaultFrame_;
    std::string savedAssetRoot_;
    bool launched_ = false;
};

// ---- Scene-graph helpers for assertions ----

namespace harness {

/// Every node below root (depth first, in child order) for which pred holds.
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& pred);
/// Sprites below root cut from `path` with the cell `rect` (pixels).
std::vector<engine::Sprite*> spritesOf(engine::Node* root, const std::string& path, engine::Rect rect);
/// The sprites of the whole image `path` below root.
std::vector<engine::Sprite*> imagesOf(engine::Node* root, const std::string& path);
/// The image menu items below root whose normal picture is the cell `rect` of `path`.
std::vector<engine::Node*> buttonsOf(engine::Node* root, const std::string& path, engine::Rect rect);
/// A node's position in design points (its anchor point in the scene's space).
engine::Vec2 worldPosition(engine::Node* node);

}  // namespace harness

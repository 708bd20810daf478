// What a host hands the game, built the same way on the desktop and in the browser: the settings
// store in the data folder, the audio with its call log, the local services and ads stand-ins with
// the game's pictures and the log of the game's calls to them, and the renderer that keeps the last
// frame's sprites for the dump. A host adds its window, its sound device and its frame loop.
#pragma once

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "dump.h"
#include "engine/services/local_services.h"
#include "engine/store/sqlite_store.h"
#include "recorders.h"

namespace engine {
class RenderView;
}

namespace host {

struct GameBackends {
    /// Opens the store in dataDir (never fails: see SqliteStore) and the services and ads over it.
    GameBackends(const std::string& dataDir, bool adsEnabled);
    ~GameBackends();
    GameBackends(const GameBackends&) = delete;
    GameBackends& operator=(const GameBackends&) = delete;

    /// The game's sound goes to `device` (through the log); it must outlive this object. Before createGame.
    void playThrough(engine::AudioEngine& device) { audio = std::make_unique<RecordedAudio>(device); }
    /// Installs these as the engine's platform, draws the scenes through `observer`, sets the hint
    /// provider (searching on a worker thread, or inside the request so a run replays exactly) and
    /// gives the scene manager a view over `frame` pixels. Returns the application object, not yet
    /// launched; `view` is the view made.
    std::unique_ptr<AppDelegate> createGame(engine::Size frame, bool hintsOnWorker,
                                            engine::RenderView*& view);
    /// Takes the platform away again (before the backends go).
    void uninstall();

    DumpSources dumpSources() { return {store.get(), audio.get(), &calls, ads.get(), &observer}; }

    std::unique_ptr<engine::SqliteStore> store;
    std::unique_ptr<RecordedAudio> audio;
    engine::CallLog calls;
    std::unique_ptr<engine::LocalServices> services;
    std::unique_ptr<engine::LocalAds> ads;
    std::unique_ptr<LoggedServices> loggedServices;
    std::unique_ptr<LoggedAds> loggedAds;
    /// Every frame is drawn through it; its inner renderer is the host's (window, page or null).
    ObservingRenderer observer{nullptr};
};

/// Design points (origin bottom-left) to the view's pixels, as the script's taps are given.
engine::Vec2 designToViewPixels(float x, float y);
/// Follows a drawable that changed size: the view maps the design area onto `pixels` anew.
void followFrameSize(engine::Size pixels);

}  // namespace host

// One run of the game on the desktop: the backends, the application object, the frame loop in a
// window or headless, and the scripted commands.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "daily_mode.h"
#include "dump.h"
#include "engine/audio/sdl_audio.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/services/local_services.h"
#include "engine/store/sqlite_store.h"
#include "game_backends.h"
#include "options.h"
#include "recorders.h"
#include "run_stats.h"
#include "script.h"

struct SDL_Window;
union SDL_Event;

namespace autoplay {
struct HostAccess;
}

namespace host {

class Session {
  public:
    explicit Session(Options options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Runs to the end (script over, quit, window closed, Ctrl+C) and returns the exit status.
    int run();

  private:
    int setUp();
    /// Takes the data folder's lock file; a status to stop with when another instance holds it.
    std::optional<int> lockDataFolder();
    void shutDown();
    int runScript();
    int runInteractive();
    /// --autoplay: the game plays itself and prints a line per level (autoplay_mode.cpp).
    int runAutoplay();
    int runTour(const autoplay::HostAccess& access);
    /// Executes one command; returns an exit status to stop with, or -1 to go on.
    int execute(const Command& c, int lineNo);
    /// Frames driven by a script: exactly n, paced to real time only in a window.
    bool runFrames(long n);
    void oneFrame();
    /// A frame reached the window: counted for --stats; after the first, the sound device opens.
    void presented();
    /// Window events: input, resize, life-cycle, close. False once the session must stop.
    bool pumpEvents();
    void handleEvent(const SDL_Event& e);
    void updateFrameSize();
    engine::Vec2 windowToPixels(float x, float y) const;
    engine::Vec2 designToPixels(float x, float y) const;
    void background();
    void foreground();
    bool screenshot(const std::string& path, std::string& why);
    void printDump(bool withSprites);
    bool stopping() const;

    Options o_;
    bool headless_;
    double interval_ = 1.0 / 60.0;
    bool inBackground_ = false;
    bool quit_ = false;
    bool mouseDown_ = false;

    SDL_Window* window_ = nullptr;
    // A window whose first screen is the title opens its sound device once that screen is shown;
    // until then the game plays into silence (the music is started on the device when it opens).
    bool titleFirst_ = false;
    SilentAudio beforeDevice_;
    std::unique_ptr<engine::AudioEngine> sdlAudio_;  // SDL_mixer in a window, silent headless
    std::unique_ptr<GameBackends> backends_;         // after sdlAudio_: its audio plays through it
    engine::NullRenderer nullRenderer_;
    std::unique_ptr<engine::SdlRenderer> sdlRenderer_;  // the window's, or the offscreen one for screenshots
    std::unique_ptr<AppDelegate> app_;
    RunStats stats_;
    std::unique_ptr<DailyRecords> dailyRecords_;
    bool sdlInitialised_ = false;
    int lockFd_ = -1;  // lakeshine.lock in the data folder, held until the process ends
    bool launched_ = false;
};

}  // namespace host

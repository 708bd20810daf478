// The web host: the game in a browser page. One fixed 1/60 s game step per animation frame (a few
// more to catch up after a stall, never a burst), the canvas at the device pixel ratio, touch and
// mouse as taps, page visibility as background and foreground, and the settings store on a folder
// the page keeps in IndexedDB. The page's script (saves.js) loads that folder before main runs.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/heap.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "autoplay_run.h"
#include "dump.h"
#include "engine/core/random.h"
#include "engine/director/scene_manager.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/resources/assets.h"
#include "engine/resources/texture_cache.h"
#include "engine/store/sqlite_store.h"
#include "frame_clock.h"
#include "game_backends.h"
#include "gesture_audio.h"
#include "recorders.h"
#include "script.h"

namespace {

// Where the page mounts its persistent folder, and where the packaged assets appear.
constexpr const char* kSaveDir = "/save";
constexpr const char* kAssetsDir = "/assets";
// Catch-up after a stall: at most this many steps in one animation frame, and at most this much
// time counted at all (a tab that comes back after minutes does not replay them).
constexpr int kMaxStepsPerFrame = 4;
constexpr double kMaxElapsed = 0.25;
constexpr size_t kKeptFrameTimes = 20000;  // over five minutes at 60 Hz
// Pictures are decoded ahead of their first draw in the idle end of a frame, until this share of the
// frame's period has passed since it began; the rest is left to the browser (compositing, events).
constexpr double kDecodeAheadShare = 0.6;
// A step that brings new pictures (a new screen, mostly) ends the frame's steps; when its pictures are
// not all decoded in that frame's idle end, the next frames run no step and only decode, at most this
// many, so that the new screen's first frame does not decode them itself (the canvas keeps showing
// the last frame drawn meanwhile). A screen of large pictures appears a few frames later instead of
// after one long frame; the game's time waits with it. A wait starts at most once in so many steps,
// so that nothing (a screen that kept bringing pictures) can slow the game down for long.
constexpr int kMaxHeldFrames = 8;
constexpr int kStepsBetweenWaits = 10;
constexpr double kNoTimeLimit = 3600;  // seconds: decode every waiting picture

// What one drawn animation frame cost, for lakeshine.frameLog().
struct FrameRecord {
    float workMs = 0;   // the game's steps and drawing
    float aheadMs = 0;  // decoding ahead in the same animation frame (the idle end, or the end of a wait)
    uint32_t late = 0;  // pictures the drawing had to decode itself (none had been decoded ahead)
    int64_t frame = 0;  // the scene manager's frame count after the frame (the dump's "frame")
    std::string scene;  // the running screen's class when it differs from the previous frame's
};

class WebHost {
  public:
    bool setUp();
    void animationFrame();
    std::string run(const std::string& line);
    std::string tour();
    std::string dump(bool withSprites);
    /// The drawn animation frames since the last call, as JSON arrays of equal length: "work" (ms of
    /// steps and drawing), "ahead" (ms of decoding ahead after it), "late" (pictures the drawing
    /// decoded itself), "frame" (the dump's frame count), and "scenes" (frame index -> the screen
    /// first drawn there). Clears them.
    std::string takeFrameLog();
    void setHidden(bool hidden);
    void flushStore();

  private:
    void step();
    void runFrames(long n);
    size_t decodeAhead(double frameStart, double period);
    void noteFrame(double start, double drawn, double aheadBefore, uint64_t lateBefore);
    void handleEvent(const SDL_Event& e);
    void updateFrameSize();
    void background();
    void foreground();
    void syncIfChanged();
    engine::Vec2 designToPixels(float x, float y) const;

    double interval_ = 1.0 / 60.0;
    double last_ = 0;
    host::FrameClock clock_{1.0 / 60.0, kMaxStepsPerFrame, kMaxElapsed};
    bool manual_ = false;  // frames only through run("frames N"): a test replays a desktop script
    bool inBackground_ = false;
    bool mouseDown_ = false;
    SDL_FingerID finger_ = 0;  // the finger that is down; others are ignored meanwhile
    bool fingerDown_ = false;
    sqlite3_int64 changesSynced_ = 0;
    std::vector<FrameRecord> frames_;  // at most kKeptFrameTimes, the oldest dropped
    const engine::Scene* lastDrawnScene_ = nullptr;
    int heldFrames_ = 0;  // frames left that may wait for new pictures (see kMaxHeldFrames)
    int stepsSinceWait_ = kStepsBetweenWaits;  // steps run since the last wait began

    SDL_Window* window_ = nullptr;
    webhost::GestureAudio sdlAudio_;                // opened on the first touch or click
    std::unique_ptr<host::GameBackends> backends_;  // after sdlAudio_: its audio plays through it
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::NullRenderer nullRenderer_;
    std::unique_ptr<AppDelegate> app_;
};

WebHost* theHost = nullptr;

double seconds() {
    return emscripten_get_now() / 1000.0;
}

// The page's options (from its address): a fixed seed, ads, frames stepped by a test.
int pageOption(const char* name, int fallback) {
    return EM_ASM_INT(
        {
            var o = Module["lakeshineOptions"] || {};
            var v = o[UTF8ToString($0)];
            return v == undefined ? $1 : (v | 0);
        },
        name, fallback);
}

void reportStore(const std::string& line) {
    // One message on the page as well as in the log: the player learns that progress is not kept.
    std::fprintf(stdout, "%s\n", line.c_str());
    EM_ASM(
        {
            if (Module["lakeshineNotice"]) Module["lakeshineNotice"](UTF8ToString($0));
        },
        line.c_str());
}

bool WebHost::setUp() {
    // Touches reach the game as fingers only; SDL's mouse events made from them would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    engine::Assets::setRoot(kAssetsDir);
    // A picture is decoded in the idle end of a frame before one draws it (decodeAhead), else when a
    // frame first draws it, and its pixels are dropped once uploaded.
    engine::TextureCache::instance().setRetainPixels(false);
    if (pageOption("hasSeed", 0)) engine::Random::setFixedSeed(uint32_t(pageOption("seed", 0)));
    manual_ = pageOption("manual", 0) != 0;

    engine::SqliteStore::setReporter(reportStore);
    backends_ = std::make_unique<host::GameBackends>(kSaveDir, pageOption("ads", 1) != 0);
    backends_->playThrough(sdlAudio_);

    // The canvas is sized by the page's style sheet (the whole viewport); SDL sizes its pixels at the
    // device pixel ratio and reports each change of the viewport as a resize.
    window_ = SDL_CreateWindow("Lakeshine", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 1136,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = engine::SdlRenderer::createForWindow(window_, false);
    if (!renderer_) {
        std::fprintf(stderr, "cannot draw on the page: %s\n", SDL_GetError());
        return false;
    }
    renderer_->setPresentOnEndFrame(false);
    backends_->observer.setInner(renderer_.get());

    // Hints from the solver, searched inside the request: the page has no thread to search on.
    engine::RenderView* view = nullptr;
    app_ = backends_->createGame(renderer_->outputSize(), false, view);
    auto& sm = engine::SceneManager::instance();
    renderer_->setView(view);
    if (!app_->didFinishLaunching()) {
        std::fprintf(stderr, "the game did not start\n");
        return false;
    }
    interval_ = sm.getAnimationInterval() > 0 ? sm.getAnimationInterval() : 1.0 / 60.0;
    clock_ = host::FrameClock(interval_, kMaxStepsPerFrame, kMaxElapsed);
    // What the launch wrote (a first run's values, a fresh store beside a damaged one moved aside) is
    // copied at the first frame, not left for the first change the player makes.
    changesSynced_ = -1;
    last_ = seconds();
    return true;
}

void WebHost::step() {
    engine::SceneManager::instance().runFrame(interval_);
}

void WebHost::animationFrame() {
    if (manual_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    double now = seconds();
    double elapsed = now - last_;
    last_ = now;
    if (inBackground_) {
        // A hidden page gets no animation frames; should one arrive, nothing moves or draws.
        clock_.reset();
        return;
    }
    // A display faster than 60 Hz calls back more often than the game steps: its period bounds the
    // idle time, not the game's.
    const double period = std::clamp(elapsed, 0.004, interval_);
    auto& cache = engine::TextureCache::instance();
    if (heldFrames_ > 0) {
        --heldFrames_;
        if (decodeAhead(now, period) > 0) {
            clock_.reset();  // the time waited is not caught up
            syncIfChanged();
            return;
        }
        heldFrames_ = 0;  // all there: this frame goes on with the time left
    }
    const double aheadBefore = seconds() - now;
    const uint64_t lateBefore = cache.lateDecodeCount();
    const uint64_t headersBefore = cache.headerReadCount();
    const int ran = clock_.advance(elapsed);
    int stepped = 0;
    while (stepped < ran) {
        step();
        ++stepped;
        ++stepsSinceWait_;
        // New pictures: the frame that first draws them comes after an idle end, not in this one.
        if (cache.headerReadCount() != headersBefore) break;
    }
    if (stepped > 0) renderer_->present();
    const double drawn = seconds();
    const size_t waiting = decodeAhead(now, period);
    if (waiting > 0 && cache.headerReadCount() != headersBefore && stepsSinceWait_ >= kStepsBetweenWaits) {
        heldFrames_ = kMaxHeldFrames;
        stepsSinceWait_ = 0;
    }
    if (stepped > 0) noteFrame(now + aheadBefore, drawn, aheadBefore, lateBefore);
    syncIfChanged();
}

size_t WebHost::decodeAhead(double frameStart, double period) {
    const double left = frameStart + period * kDecodeAheadShare - seconds();
    return left > 0.0005 ? engine::TextureCache::instance().decodePending(left) : 1;
}

void WebHost::noteFrame(double start, double drawn, double aheadBefore, uint64_t lateBefore) {
    FrameRecord r;
    r.workMs = float((drawn - start) * 1000.0);
    r.aheadMs = float((aheadBefore + seconds() - drawn) * 1000.0);
    r.late = uint32_t(engine::TextureCache::instance().lateDecodeCount() - lateBefore);
    auto& sm = engine::SceneManager::instance();
    r.frame = int64_t(sm.frameCount());
    if (const engine::Scene* scene = sm.getRunningScene(); scene != lastDrawnScene_) {
        lastDrawnScene_ = scene;
        r.scene = scene ? host::className(typeid(*scene)) : "";
    }
    if (frames_.size() >= kKeptFrameTimes)
        frames_.erase(frames_.begin(), frames_.begin() + kKeptFrameTimes / 2);
    frames_.push_back(std::move(r));
}

void WebHost::updateFrameSize() {
    host::followFrameSize(renderer_->outputSize());
}

void WebHost::handleEvent(const SDL_Event& e) {
    auto& sm = engine::SceneManager::instance();
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                updateFrameSize();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !inBackground_ &&
                !fingerDown_) {
                mouseDown_ = true;
                sdlAudio_.unlock();
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                engine::Size out = renderer_->outputSize();
                sm.touchBegan(0, {e.button.x * out.width / float(w > 0 ? w : 1),
                                  e.button.y * out.height / float(h > 0 ? h : 1)});
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONUP: {
            if (!mouseDown_) break;
            if (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (e.type == SDL_MOUSEBUTTONUP &&
                (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT))
                break;
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            engine::Size out = renderer_->outputSize();
            float x = float(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
            float y = float(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
            engine::Vec2 p{x * out.width / float(w > 0 ? w : 1), y * out.height / float(h > 0 ? h : 1)};
            if (e.type == SDL_MOUSEMOTION) {
                sm.touchMoved(0, p);
            } else {
                mouseDown_ = false;
                sm.touchEnded(0, p);
            }
            break;
        }
        case SDL_KEYDOWN:
            // The hint key, as on the desktop.
            if (!e.key.repeat && !inBackground_ && e.key.keysym.sym == SDLK_h) app_->keyPressed("H");
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.type == SDL_FINGERDOWN) {
                // One finger at a time: a second one while the first is down goes nowhere.
                if (inBackground_ || fingerDown_ || mouseDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                sdlAudio_.unlock();
            } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                break;
            }
            engine::Size out = renderer_->outputSize();
            engine::Vec2 p{e.tfinger.x * out.width, e.tfinger.y * out.height};
            if (e.type == SDL_FINGERDOWN) {
                sm.touchBegan(1, p);
            } else if (e.type == SDL_FINGERMOTION) {
                sm.touchMoved(1, p);
            } else {
                fingerDown_ = false;
                sm.touchEnded(1, p);
            }
            break;
        }
        default:
            break;
    }
}

void WebHost::background() {
    if (inBackground_) return;
    inBackground_ = true;
    auto& sm = engine::SceneManager::instance();
    if (mouseDown_) sm.touchCancelled(0, {});
    if (fingerDown_) sm.touchCancelled(1, {});
    mouseDown_ = fingerDown_ = false;
    app_->didEnterBackground();
    flushStore();
    // Silence at once: the mixer's buffers would otherwise play on while the page is hidden.
    EM_ASM({
        var ctx = Module["SDL2"] && Module["SDL2"].audioContext;
        if (ctx && ctx.state == "running") ctx.suspend();
    });
}

void WebHost::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    EM_ASM({
        var ctx = Module["SDL2"] && Module["SDL2"].audioContext;
        if (ctx && ctx.state == "suspended") ctx.resume();
    });
    app_->willEnterForeground();
    // The first frame after coming back has a normal step, not the time spent hidden.
    last_ = seconds();
    clock_.reset();
}

void WebHost::setHidden(bool hidden) {
    if (hidden)
        background();
    else
        foreground();
}

void WebHost::flushStore() {
    if (backends_) backends_->store->flush();
    syncIfChanged();
}

// After every frame that committed, the store's file (and its log) is copied into IndexedDB: the page
// starts the copy at once, in this frame (saves.js).
void WebHost::syncIfChanged() {
    sqlite3* db = backends_ ? backends_->store->connection() : nullptr;
    if (!db) return;
    sqlite3_int64 changes = sqlite3_total_changes64(db);
    if (changes == changesSynced_) return;
    changesSynced_ = changes;
    EM_ASM({
        if (Module["lakeshineSync"]) Module["lakeshineSync"]();
    });
}

engine::Vec2 WebHost::designToPixels(float x, float y) const {
    return host::designToViewPixels(x, y);
}

std::string WebHost::dump(bool withSprites) {
    host::DumpSources src = backends_->dumpSources();
    return host::dumpState(src, withSprites).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WebHost::takeFrameLog() {
    nlohmann::json work = nlohmann::json::array(), ahead = nlohmann::json::array(),
                   late = nlohmann::json::array(), frame = nlohmann::json::array(),
                   scenes = nlohmann::json::object();
    for (size_t i = 0; i < frames_.size(); ++i) {
        const FrameRecord& r = frames_[i];
        work.push_back(std::round(r.workMs * 100.f) / 100.f);
        ahead.push_back(std::round(r.aheadMs * 100.f) / 100.f);
        late.push_back(r.late);
        frame.push_back(r.frame);
        if (!r.scene.empty()) scenes[std::to_string(i)] = r.scene;
    }
    frames_.clear();
    return nlohmann::json{
        {"work", work}, {"ahead", ahead}, {"late", late}, {"frame", frame}, {"scenes", scenes}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Only the last of the frames is drawn on the page (a test's long waits would otherwise draw
// thousands of frames nobody sees); the others go to the null renderer, as headless frames do. The
// touches the page has received are delivered first. Pictures are decoded ahead as in real time, but
// without a time limit, so that a stepped session decodes the same pictures late on every run: those
// a step brings and draws at once.
void WebHost::runFrames(long n) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    auto& cache = engine::TextureCache::instance();
    auto decodeAll = [&] { cache.decodePending(kNoTimeLimit); };
    uint64_t headers = cache.headerReadCount();
    backends_->observer.setInner(&nullRenderer_);
    for (long i = 0; i + 1 < n; ++i) {
        step();
        if (cache.headerReadCount() != headers) decodeAll(), headers = cache.headerReadCount();
    }
    backends_->observer.setInner(renderer_.get());
    if (n > 0) {
        step();
        renderer_->present();
        decodeAll();
    }
    syncIfChanged();
}

// The desktop's --tour on the page, stepped as a script: every screen by taps and a level played,
// each stop drawn on the page. Returns JSON: the stops in order with the page's memory there (bytes of
// JavaScript heap and of WebAssembly memory), the tour's lines and complaints, and its status (0
// when every stop showed its screen).
std::string WebHost::tour() {
    nlohmann::json stops = nlohmann::json::array(), lines = nlohmann::json::array(),
                   complaints = nlohmann::json::array();
    autoplay::HostAccess access;
    access.frames = [this](int n) {
        runFrames(n);
        return true;
    };
    access.levelDone = [this] {
        backends_->calls.clear();
        backends_->audio->log().clearCalls();
    };
    access.print = [&](const std::string& l) { lines.push_back(l); };
    access.complain = [&](const std::string& l) { complaints.push_back(l); };
    const int status = autoplay::tour(access, [&](const std::string& name) {
        const double js =
            EM_ASM_DOUBLE({ return performance.memory ? performance.memory.totalJSHeapSize : 0; });
        stops.push_back({{"name", name}, {"js", js}, {"wasm", double(emscripten_get_heap_size())}});
        return true;
    });
    return nlohmann::json{{"status", status}, {"stops", stops}, {"lines", lines}, {"complaints", complaints}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The desktop's script commands, run at once: "frames N" also delivers the touches the page has
// received since the last frame, so a test can tap through the page and step like a script. "tour"
// runs the tour (see tour()).
std::string WebHost::run(const std::string& line) {
    if (line == "tour") return tour();
    host::Command c;
    std::string error;
    if (!host::parseCommand(line, interval_, c, error)) return "error: " + error;
    auto& sm = engine::SceneManager::instance();
    // Only the last frame of a run is drawn on the page (a test's long waits would otherwise draw
    // thousands of frames nobody sees); the others go to the null renderer, as headless frames do.
    auto frames = [&](long n) { runFrames(n); };
    switch (c.kind) {
        case host::Command::None:
            break;
        case host::Command::Tap:
            sm.touchBegan(0, designToPixels(c.x, c.y));
            frames(1);
            sm.touchEnded(0, designToPixels(c.x, c.y));
            frames(1);
            break;
        case host::Command::Press:
            sm.touchBegan(0, designToPixels(c.x, c.y));
            frames(1);
            break;
        case host::Command::Release:
            sm.touchEnded(0, designToPixels(c.x, c.y));
            frames(1);
            break;
        case host::Command::Wait:
        case host::Command::Frames:
            frames(c.frames);
            break;
        case host::Command::Dump:
        case host::Command::DumpSprites:
            return dump(c.kind == host::Command::DumpSprites);
        case host::Command::Screenshot:
            return "error: the page takes no screenshots; capture the canvas instead";
        case host::Command::Key:
            app_->keyPressed(c.path);
            frames(1);
            break;
        case host::Command::Background:
            background();
            break;
        case host::Command::Foreground:
            foreground();
            break;
        case host::Command::Quit:
            flushStore();
            break;
    }
    return "";
}

void onAnimationFrame() {
    theHost->animationFrame();
}

std::string returned;  // the text handed to the page stays valid until the next call

}  // namespace

extern "C" {

// Links SDL's audio helpers in (page_library.js); does nothing.
void lakeshine_link_audio_helpers();

EMSCRIPTEN_KEEPALIVE const char* lakeshine_dump(const char* what) {
    std::string w = what ? what : "";
    returned = theHost ? theHost->dump(w == "sprites") : std::string("null");
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lakeshine_run(const char* line) {
    returned = theHost ? theHost->run(line ? line : "") : std::string("error: the game is not running");
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lakeshine_frame_log() {
    returned = theHost ? theHost->takeFrameLog() : std::string("null");
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lakeshine_decodes() {
    auto& cache = engine::TextureCache::instance();
    returned = nlohmann::json{{"late", cache.lateDecodeCount()}, {"ahead", cache.aheadDecodeCount()}}.dump();
    return returned.c_str();
}

EMSCRIPTEN_KEEPALIVE void lakeshine_set_hidden(int hidden) {
    if (theHost) theHost->setHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void lakeshine_flush() {
    if (theHost) theHost->flushStore();
}

}  // extern "C"

int main() {
    lakeshine_link_audio_helpers();
    static WebHost host;
    theHost = &host;
    if (!host.setUp()) {
        EM_ASM({
            if (Module["lakeshineFailed"]) Module["lakeshineFailed"]("The game could not start.");
        });
        theHost = nullptr;
        return 1;
    }
    EM_ASM({
        if (Module["lakeshineStarted"]) Module["lakeshineStarted"]();
    });
    // 0 frames per second: the browser's animation frames; main returns and the page keeps running.
    emscripten_set_main_loop(onAnimationFrame, 0, 0);
    return 0;
}

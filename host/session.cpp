#include "session.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "app/DevHooks.h"
#include "engine/core/random.h"
#include "engine/director/scene_manager.h"
#include "engine/resources/assets.h"
#include "engine/resources/texture_cache.h"
#include "frame_clock.h"
#include "hint/Hint.h"

namespace host {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;

void onSignal(int sig) {
    caughtSignal = sig;
}

// Without SA_RESTART: a blocking read of the script returns, and the session can stop cleanly.
void installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A driving program that stops reading ends the session through a failed write, not a signal.
    signal(SIGPIPE, SIG_IGN);
}

// SOURCE_DATE_EPOCH, the usual variable for reproducible output: scores are dated by it instead of the
// clock (scripts/screenshots sets it so the leaderboard picture does not change with the day).
std::optional<std::int64_t> sourceDateEpoch() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < 0) {
        std::cerr << "lakeshine: SOURCE_DATE_EPOCH '" << text
                  << "' is not a count of seconds; scores are dated by the clock\n";
        return std::nullopt;
    }
    return std::int64_t(v);
}

// The sound device. While it opens, ALSA's library prints its own lines for every card it looks for
// and misses (eight on a machine without one); standard error points at a scratch file for that
// moment only, and afterwards every held line that is not ALSA's search is shown after all. Without
// a device the game says so once and plays silently.
std::unique_ptr<engine::SdlAudio> openSoundDevice() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* held = saved >= 0 ? std::tmpfile() : nullptr;
    if (held) dup2(fileno(held), STDERR_FILENO);
    auto audio = std::make_unique<engine::SdlAudio>();
    const std::string reason = audio->open() ? "" : SDL_GetError();
    if (held) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        std::rewind(held);
        char line[1024];
        while (std::fgets(line, sizeof line, held))
            if (std::strncmp(line, "ALSA lib ", 9) != 0) std::fputs(line, stderr);
        std::fclose(held);
    }
    if (saved >= 0) close(saved);
    if (!audio->open())
        complain("no sound device: playing silently" + (reason.empty() ? "" : " (" + reason + ")"));
    return audio;
}

// Lines of a script as they arrive, from a file or from standard input, without blocking the frame
// loop of a window. Linear in the input: each byte is scanned once, and consumed lines are dropped
// from the front of the buffer in bulk. A line longer than kMaxLine is refused as soon as it is
// known to be, without reading the rest of it.
class ScriptLines {
  public:
    static constexpr size_t kMaxLine = 8192;  // bytes, without the line end
    enum Result { Line, End, Nothing, TooLong, Failed };

    explicit ScriptLines(int fd) : fd_(fd) {}
    /// Waits up to timeoutMs (-1: until a line, the end or a signal).
    Result next(std::string& line, int timeoutMs) {
        for (;;) {
            if (auto nl = buffer_.find('\n', scanned_); nl != std::string::npos) {
                if (nl - start_ > kMaxLine) return TooLong;
                line.assign(buffer_, start_, nl - start_);
                start_ = scanned_ = nl + 1;
                compact();
                return Line;
            }
            scanned_ = buffer_.size();
            if (scanned_ - start_ > kMaxLine) return TooLong;
            if (eof_) {
                if (start_ == buffer_.size()) return End;
                line.assign(buffer_, start_, std::string::npos);
                start_ = scanned_ = buffer_.size();
                return Line;
            }
            pollfd p{fd_, POLLIN, 0};
            int r = poll(&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR) return Nothing;
            if (r == 0) return Nothing;
            char chunk[65536];
            ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Nothing;
            if (n < 0) {
                error_ = std::strerror(errno);
                return Failed;
            }
            if (n == 0) {
                eof_ = true;
                continue;
            }
            buffer_.append(chunk, size_t(n));
        }
    }
    const std::string& error() const { return error_; }

  private:
    void compact() {
        if (start_ < 65536 || start_ * 2 < buffer_.size()) return;
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    int fd_;
    std::string buffer_;
    size_t start_ = 0, scanned_ = 0;
    bool eof_ = false;
    std::string error_;
};

double seconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

constexpr int kStatusSignal = 128;

// SDL's video set-up may fork (D-Bus starting a session bus where there is none). AddressSanitizer's
// allocator is not fork-safe: a child forked while another thread allocates hangs in its first malloc,
// and the set-up waits for it. In that build the title's pictures start decoding, and the store
// opens, after it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWorkDuringVideoSetUp = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kWorkDuringVideoSetUp = false;
#else
constexpr bool kWorkDuringVideoSetUp = true;
#endif
#else
constexpr bool kWorkDuringVideoSetUp = true;
#endif

// Whether the machine shows a GPU through the kernel's display devices (a card or a render node).
bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

}  // namespace

Session::Session(Options options) : o_(std::move(options)), headless_(o_.runsHeadless()), stats_(o_.stats) {}

Session::~Session() {
    shutDown();
    if (lockFd_ >= 0) close(lockFd_);  // the system releases the lock with the descriptor
}

// One instance per data folder: each would keep the values it loaded and overwrite the other's. The
// lock is an flock() on a file of its own, so the system drops it when the process ends however it
// ends, and a killed game never blocks the next start. A folder where the file can be neither
// created nor opened is one where nothing is saved either: the game runs without the lock.
std::optional<int> Session::lockDataFolder() {
    const std::string path = (std::filesystem::path(o_.dataDir) / "lakeshine.lock").string();
    // O_NONBLOCK: a FIFO put in its place must not stall the start; O_NOFOLLOW: nor a link lead elsewhere.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        complain(path + " is not a regular file; remove it to start the game");
        return 2;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            complain("another instance of the game is using the data folder " + o_.dataDir);
            return 2;
        }
        return std::nullopt;  // a file system without locks: run as before
    }
    lockFd_ = fd;
    return std::nullopt;
}

bool Session::stopping() const {
    return quit_ || caughtSignal != 0;
}

int Session::run() {
    int status = setUp();
    if (status < 0) status = o_.autoplay ? runAutoplay() : o_.script.empty() ? runInteractive() : runScript();
    if (status < 0) status = 0;
    if (caughtSignal != 0 && status == 0) status = kStatusSignal + caughtSignal;
    if (o_.stats)
        for (const std::string& line : stats_.report(window_ ? sdlRenderer_.get() : nullptr, nullRenderer_))
            std::fprintf(stderr, "%s\n", line.c_str());
    shutDown();
    return status;
}

int Session::setUp() {
    if (auto status = lockDataFolder()) return *status;
    installSignalHandlers();
    engine::Assets::setRoot(o_.assets);
    // Textures start as their file's size alone. Headless frames go to the null renderer, which never
    // samples a picture, so nothing is decoded there; a window's renderer (and a screenshot) decodes a
    // picture when a frame first draws it and drops the pixels once uploaded.
    engine::TextureCache::instance().setRetainPixels(false);
    // A window's first frame is the title's: its pictures decode on worker threads while SDL, the
    // window and the store are set up, and that frame only uploads them. Not where another screen
    // comes first.
    titleFirst_ = !headless_ && !o_.startMap && !o_.autoplay;
    if (titleFirst_ && kWorkDuringVideoSetUp)
        engine::TextureCache::instance().prefetch(AppDelegate::firstScenePictures());
    if (o_.seed) engine::Random::setFixedSeed(*o_.seed);
    std::exception_ptr storeFailed;  // what opening the store on its thread threw
    std::thread storeOpening;        // joined on every way out of the set-up
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } joinStore{storeOpening};
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (headless_) {
        // No display and no sound card needed; the offscreen renderer draws screenshots.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(0) != 0) {
            complain(std::string("cannot start SDL: ") + SDL_GetError());
            return 2;
        }
    } else {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
            complain("no display (DISPLAY is not set); use --headless to run without a window");
            return 2;
        }
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (!o_.renderer.empty()) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, o_.renderer.c_str());
        } else if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
                   (!asked || !*asked) && !hasGpuDevice()) {
            // Without a GPU, SDL's first choice is OpenGL on a software rasteriser, which loads a GL
            // driver and a compiler (some 80 MB resident) and draws this game's frames more slowly
            // than SDL's own software renderer.
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        }
        // The game reads no text, only taps and a key or two, but SDL opens an input method for the
        // window as it starts, and libX11's (or xkbcommon's) builds the whole compose table of the
        // locale for it: half a megabyte parsed for a UTF-8 locale, some 15-20 ms before the first
        // frame. An empty table for that moment, unless the player chose a compose file. Set before
        // the store's thread starts and restored after it ends: the environment is not to be changed
        // while another thread may read it (the prefetch's workers only read files and decode).
        const bool composeChosen = std::getenv("XCOMPOSEFILE") != nullptr;
        if (!composeChosen) setenv("XCOMPOSEFILE", "/dev/null", 1);
        // A window's store (a new player's created, an old one's read and brought up to date) opens on
        // a thread of its own while SDL starts; nothing reaches backends_ before the join below.
        // What it throws (the store reports its own faults; memory can still run out) is thrown again
        // on this thread once SDL is up, as opening it here would have thrown it.
        if (kWorkDuringVideoSetUp)
            storeOpening = std::thread([this, &storeFailed] {
                try {
                    backends_ = std::make_unique<GameBackends>(o_.dataDir, o_.adsEnabled);
                } catch (...) {
                    storeFailed = std::current_exception();
                }
            });
        const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (storeOpening.joinable()) storeOpening.join();
        if (!composeChosen) unsetenv("XCOMPOSEFILE");
        if (started != 0) {
            complain(std::string("no display: ") + SDL_GetError() +
                     "; use --headless to run without a window");
            return 2;
        }
    }
    sdlInitialised_ = true;
    if (storeFailed) std::rethrow_exception(storeFailed);
    if (titleFirst_ && !kWorkDuringVideoSetUp)
        engine::TextureCache::instance().prefetch(AppDelegate::firstScenePictures());

    if (!backends_) backends_ = std::make_unique<GameBackends>(o_.dataDir, o_.adsEnabled);
    if (headless_)
        sdlAudio_ = std::make_unique<SilentAudio>();
    else if (!titleFirst_)
        sdlAudio_ = openSoundDevice();  // a level's set-up may play effects before its first frame
    backends_->playThrough(sdlAudio_ ? *sdlAudio_ : beforeDevice_);
    if (auto fixed = sourceDateEpoch()) backends_->services->setFixedTime(*fixed);

    engine::Size frame{float(o_.frameWidth), float(o_.frameHeight)};
    if (!headless_) {
        int w = o_.frameWidth, h = o_.frameHeight;
        if (!o_.frameGiven) {
            // The design aspect at about 90 % of the usable height of the display.
            SDL_Rect usable{};
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
                h = std::max(200, int(usable.h * 0.9));
                w = std::max(113, h * 640 / 1136);
            }
        }
        window_ = SDL_CreateWindow("Lakeshine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) sdlRenderer_ = engine::SdlRenderer::createForWindow(window_, true);
        if (!sdlRenderer_) {
            complain(std::string("cannot open a window: ") + SDL_GetError());
            return 2;
        }
        sdlRenderer_->setPresentOnEndFrame(false);
        frame = sdlRenderer_->outputSize();
        backends_->observer.setInner(sdlRenderer_.get());
    } else {
        backends_->observer.setInner(&nullRenderer_);
    }

    // Hints come from the solver: on a worker thread in a window played by hand, so no frame waits for
    // a search; inside the request in scripted and headless runs, so their dumps are the same every time.
    engine::RenderView* view = nullptr;
    app_ = backends_->createGame(frame, !headless_ && o_.script.empty() && !o_.autoplay, view);
    auto& sm = engine::SceneManager::instance();
    if (sdlRenderer_) sdlRenderer_->setView(view);
    if (!o_.date.empty()) daily::setToday(daily::parseDay(o_.date));
    dailyRecords_ = std::make_unique<DailyRecords>(o_.dataDir, o_.assets, !headless_, !o_.autoplay);
    dailyRecords_->install();
    launched_ = true;
    if (!app_->didFinishLaunching()) {
        complain("the game did not start");
        return 1;
    }
    interval_ = sm.getAnimationInterval() > 0 ? sm.getAnimationInterval() : 1.0 / 60.0;
    if (o_.startMap) {
        if (!devhooks::openLevel(*o_.startMap, *o_.startLevel)) {
            complain("cannot open map " + std::to_string(*o_.startMap) + " level " +
                     std::to_string(*o_.startLevel));
            return 2;
        }
    }
    return -1;
}

void Session::shutDown() {
    hint::setProvider(nullptr);  // joins the hint worker
    engine::TextureCache::instance().endPrefetch();
    if (!sdlInitialised_) return;
    if (backends_) backends_->store->flush();
    if (launched_) {
        // Scenes first (they hold textures and listeners), then the textures, while the renderer that
        // uploaded them still exists.
        engine::SceneManager::instance().reset();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::drain();
        launched_ = false;
    }
    dailyRecords_.reset();
    daily::resetProcessState();
    if (backends_) backends_->uninstall();
    app_.reset();
    engine::SceneManager::instance().setRenderer(nullptr);
    backends_.reset();
    sdlAudio_.reset();
    sdlRenderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
    sdlInitialised_ = false;
}

// ---- frames ---------------------------------------------------------------------------------

void Session::oneFrame() {
    engine::SceneManager::instance().runFrame(interval_);
    // The first frame has taken what it draws; the rest (nothing, unless the scene changed before
    // it) is freed.
    engine::TextureCache::instance().endPrefetch();
    if (dailyRecords_) dailyRecords_->poll();
}

void Session::presented() {
    stats_.frameDrawn();
    if (!sdlAudio_) {
        // Opening the device (ALSA and the sound server looked for) is a few milliseconds the first
        // frame did not wait for.
        sdlAudio_ = openSoundDevice();
        backends_->audio->playThrough(*sdlAudio_);
    }
}

bool Session::runFrames(long n) {
    double deadline = seconds();
    for (long i = 0; i < n; ++i) {
        if (stopping()) return false;
        if (window_) {
            if (!pumpEvents()) return false;
            oneFrame();
            sdlRenderer_->present();
            presented();
            // vsync paces already at 60 Hz; without it (or faster displays) wait out the interval.
            deadline += interval_;
            double now = seconds();
            if (deadline > now)
                SDL_Delay(Uint32((deadline - now) * 1000));
            else if (now - deadline > 0.25)
                deadline = now;  // no catch-up after a stall
        } else {
            oneFrame();
            stats_.frameDrawn();
        }
    }
    return !stopping();
}

int Session::runInteractive() {
    // Fixed steps of the animation interval whatever the display rate (motion is counted in frames),
    // a stall caught up by a few steps at most: the same clock as the browser's host.
    FrameClock clock(interval_);
    double last = seconds();
    if (!window_) {
        // Headless without a script: the game runs in real time until Ctrl+C.
        while (!stopping()) {
            double now = seconds();
            const int ran = clock.advance(now - last);
            last = now;
            for (int i = 0; i < ran; ++i) {
                oneFrame();
                stats_.frameDrawn();
            }
            if (ran == 0) SDL_Delay(Uint32(clock.untilNext() * 1000) + 1);
        }
        return 0;
    }
    while (pumpEvents() && !stopping()) {
        double now = seconds();
        double elapsed = now - last;
        last = now;
        if (inBackground_) {
            oneFrame();  // plug-in call-backs still arrive; nothing moves or draws
            SDL_WaitEventTimeout(nullptr, 50);
            clock.reset();
            last = seconds();
            continue;
        }
        const int ran = clock.advance(elapsed);
        for (int i = 0; i < ran; ++i) oneFrame();
        if (ran > 0) {
            sdlRenderer_->present();
            presented();
        } else
            SDL_Delay(1);
    }
    return 0;
}

// ---- window events ----------------------------------------------------------------------------

bool Session::pumpEvents() {
    if (!window_) return !stopping();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    return !stopping();
}

engine::Vec2 Session::windowToPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    engine::Size out = sdlRenderer_->outputSize();
    float sx = ww > 0 ? out.width / float(ww) : 1.f, sy = wh > 0 ? out.height / float(wh) : 1.f;
    return {x * sx, y * sy};
}

void Session::updateFrameSize() {
    followFrameSize(sdlRenderer_->outputSize());
}

void Session::handleEvent(const SDL_Event& e) {
    auto& sm = engine::SceneManager::instance();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    background();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    foreground();
                    break;
                default:
                    break;
            }
            break;
        // The mouse is touch 0; real touches (and not the mouse events SDL makes from them) are 1 up.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !inBackground_) {
                mouseDown_ = true;
                sm.touchBegan(0, windowToPixels(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                sm.touchMoved(0, windowToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                sm.touchEnded(0, windowToPixels(float(e.button.x), float(e.button.y)));
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && !inBackground_ && e.key.keysym.sym == SDLK_h) app_->keyPressed("H");
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (inBackground_ && e.type == SDL_FINGERDOWN) break;
            engine::Size out = sdlRenderer_->outputSize();
            engine::Vec2 p{e.tfinger.x * out.width, e.tfinger.y * out.height};
            int id = 1 + int(e.tfinger.fingerId & 0xffff);
            if (e.type == SDL_FINGERDOWN)
                sm.touchBegan(id, p);
            else if (e.type == SDL_FINGERMOTION)
                sm.touchMoved(id, p);
            else
                sm.touchEnded(id, p);
            break;
        }
        default:
            break;
    }
}

void Session::background() {
    if (inBackground_) return;
    inBackground_ = true;
    if (mouseDown_) {
        mouseDown_ = false;
        engine::SceneManager::instance().touchCancelled(0, {});
    }
    app_->didEnterBackground();
    // As a phone silences an app that is not in front; the game's own music state stays as it is.
    if (backends_) backends_->audio->pauseOutput();
}

void Session::foreground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (backends_) backends_->audio->resumeOutput();
    app_->willEnterForeground();
}

// ---- scripts ----------------------------------------------------------------------------------

engine::Vec2 Session::designToPixels(float x, float y) const {
    return designToViewPixels(x, y);
}

bool Session::screenshot(const std::string& path, std::string& why) {
    auto& sm = engine::SceneManager::instance();
    auto* view = sm.getView();
    if (!sdlRenderer_) {
        engine::Size f = view ? view->getFrameSize() : engine::Size{640, 1136};
        sdlRenderer_ = engine::SdlRenderer::createOffscreen(int(f.width), int(f.height));
        if (!sdlRenderer_) {
            why = std::string("no offscreen surface: ") + SDL_GetError();
            return false;
        }
        sdlRenderer_->setView(view);
    }
    engine::SdlRenderer& r = *sdlRenderer_;
    r.beginFrame();
    if (engine::Scene* scene = sm.getRunningScene()) scene->visit(r, engine::Affine{});
    backends_->services->drawOverlays(r);
    backends_->ads->drawOverlays(r);
    r.endFrame();
    bool ok = r.savePNG(path, &why);
    if (window_) r.present();
    return ok;
}

void Session::printDump(bool withSprites) {
    DumpSources src = backends_->dumpSources();
    std::string line =
        dumpState(src, withSprites).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Another program may be waiting for this line to decide its next command.
    if (std::fflush(stdout) != 0) quit_ = true;  // nobody reads any more
}

int Session::execute(const Command& c, int lineNo) {
    auto& sm = engine::SceneManager::instance();
    switch (c.kind) {
        case Command::None:
            break;
        case Command::Tap:
            sm.touchBegan(0, designToPixels(c.x, c.y));
            if (!runFrames(1)) break;
            sm.touchEnded(0, designToPixels(c.x, c.y));
            runFrames(1);
            break;
        case Command::Press:
            sm.touchBegan(0, designToPixels(c.x, c.y));
            runFrames(1);
            break;
        case Command::Release:
            sm.touchEnded(0, designToPixels(c.x, c.y));
            runFrames(1);
            break;
        case Command::Wait:
        case Command::Frames:
            runFrames(c.frames);
            break;
        case Command::Dump:
        case Command::DumpSprites:
            printDump(c.kind == Command::DumpSprites);
            break;
        case Command::Screenshot: {
            std::string why;
            if (!screenshot(c.path, why)) {
                std::fprintf(stderr, "line %d: cannot save screenshot %s: %s\n", lineNo, c.path.c_str(),
                             why.c_str());
                return 1;
            }
            break;
        }
        case Command::Key:
            app_->keyPressed(c.path);
            runFrames(1);
            break;
        case Command::Background:
            background();
            break;
        case Command::Foreground:
            foreground();
            break;
        case Command::Quit:
            return 0;
    }
    return -1;
}

int Session::runScript() {
    bool fromStdin = o_.script == "-";
    int fd = STDIN_FILENO;
    if (!fromStdin) {
        fd = open(o_.script.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            complain("cannot read script " + o_.script + ": " + std::strerror(errno));
            return 2;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    struct CloseAtEnd {
        int fd;
        bool own;
        ~CloseAtEnd() {
            if (own) close(fd);
        }
    } closeAtEnd{fd, !fromStdin};
    ScriptLines input(fd);
    int lineNo = 0;
    while (!stopping()) {
        std::string line;
        // Standard input may stay silent for long: the wait is bounded so that a signal arriving just
        // before it starts is seen within a fifth of a second.
        ScriptLines::Result r = input.next(line, !fromStdin ? -1 : window_ ? 10 : 200);
        if (r == ScriptLines::End) break;
        if (r == ScriptLines::Nothing) {
            if (window_ && !pumpEvents()) break;
            continue;
        }
        ++lineNo;
        if (r == ScriptLines::TooLong) {
            std::fprintf(stderr, "line %d: line too long (more than %zu bytes)\n", lineNo,
                         ScriptLines::kMaxLine);
            return 2;
        }
        if (r == ScriptLines::Failed) {
            std::fprintf(stderr, "line %d: cannot read the script: %s\n", lineNo, input.error().c_str());
            return 2;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Command c;
        std::string error;
        if (!parseCommand(line, interval_, c, error)) {
            std::fprintf(stderr, "line %d: %s\n", lineNo, error.c_str());
            return 2;
        }
        int status = execute(c, lineNo);
        if (status >= 0) return status;
        if (window_ && !pumpEvents()) break;
    }
    return 0;
}

}  // namespace host

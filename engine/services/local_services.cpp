#include "engine/services/local_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/time_stamp.h"
#include "engine/render/renderer.h"

namespace engine {

// ---- pixel font -------------------------------------------------------------------------------

namespace {

struct Glyph {
    char c;
    const char* rows[7];  // top row first, '#' lit
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'#', {" # # ", " # # ", "#####", " # # ", "#####", " # # ", " # # "}},
};
// clang-format on

const Glyph* glyphFor(char c) {
    char up = char(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == up) return &g;
    return nullptr;  // spaces and unknown characters draw nothing but keep their width
}

constexpr int kAdvance = 6;  // font pixels per character: 5 of glyph, 1 of spacing

}  // namespace

float pixelTextWidth(const std::string& text, float pixel) {
    return text.empty() ? 0.f : (float(text.size()) * kAdvance - 1) * pixel;
}

float drawPixelText(Renderer& renderer, const std::string& text, float x, float y, float pixel,
                    Color4B color) {
    float penX = x;
    for (char ch : text) {
        if (const Glyph* g = glyphFor(ch)) {
            for (int row = 0; row < 7; ++row) {
                const char* bits = g->rows[row];
                float rowY = y + float(6 - row) * pixel;
                // One rectangle per run of lit pixels keeps the number of fills small.
                for (int col = 0; col < 5;) {
                    if (bits[col] != '#') {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end < 5 && bits[end] == '#') ++end;
                    renderer.fillRect({penX + float(col) * pixel, rowY, float(end - col) * pixel, pixel},
                                      color);
                    col = end;
                }
            }
        }
        penX += kAdvance * pixel;
    }
    return penX - x - (text.empty() ? 0.f : pixel);
}

namespace {

constexpr float kDesignW = 640, kDesignH = 1136;
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kGold{255, 214, 90, 255};
constexpr Color4B kDim{0, 0, 0, 200};

void drawCentred(Renderer& r, const std::string& text, float y, float pixel, Color4B color) {
    drawPixelText(r, text, (kDesignW - pixelTextWidth(text, pixel)) / 2, y, pixel, color);
}

bool isBanner(const std::string& placement) {
    return placement.rfind("banner", 0) == 0;
}

constexpr int kBegan = 0, kEnded = 2, kCancelled = 3;

}  // namespace

// ---- leaderboard ------------------------------------------------------------------------------

class LocalServices::BoardOverlay : public Overlay {
  public:
    void open(std::vector<ScoreEntry> rows) {
        rows_ = std::move(rows);
        pressed_ = false;
        if (!shown_) SceneManager::instance().addOverlay(this);
        shown_ = true;
    }
    void close() {
        if (shown_) SceneManager::instance().removeOverlay(this);
        shown_ = false;
    }
    bool shown() const { return shown_; }

    void draw(Renderer& r) override {
        r.fillRect({0, 0, kDesignW, kDesignH}, kDim);
        r.fillRect({40, 200, kDesignW - 80, 760}, {24, 40, 72, 240});
        drawCentred(r, "LEADERBOARD", 880, 6, kGold);
        float y = 800;
        if (rows_.empty()) drawCentred(r, "NO SCORES YET", y, 4, kWhite);
        for (size_t i = 0; i < rows_.size(); ++i, y -= 52) {
            const ScoreEntry& e = rows_[i];
            drawPixelText(r, std::to_string(i + 1) + ".", 70, y, 4, kGold);
            std::string score = std::to_string(e.score);
            drawPixelText(r, score, 330 - pixelTextWidth(score, 4), y, 4, kWhite);
            drawPixelText(r, e.at.substr(0, 10), 370, y, 3, {180, 190, 210, 255});
        }
        drawCentred(r, "TAP TO CLOSE", 240, 4, {200, 200, 200, 255});
    }
    // Takes every touch while shown; the end of a tap that began on it closes it. (Removing itself
    // here is safe: the scene manager stops offering the touch once an overlay takes it.)
    bool onTouch(int phase, Vec2) override {
        if (phase == kBegan) pressed_ = true;
        if ((phase == kEnded || phase == kCancelled) && pressed_) close();
        return true;
    }

  private:
    std::vector<ScoreEntry> rows_;
    bool pressed_ = false;
    bool shown_ = false;
};

LocalServices::LocalServices(sqlite3* db) : db_(db), overlay_(std::make_unique<BoardOverlay>()) {
    if (db_ && sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT, score INTEGER, at TEXT)",
                            nullptr, nullptr, nullptr) != SQLITE_OK)
        db_ = nullptr;
}

LocalServices::~LocalServices() {
    overlay_->close();
}

void LocalServices::signIn(bool interactive) {
    (void)interactive;
    signedIn_ = true;
    SceneManager::instance().runOnMainThread([this] {
        if (listener_) listener_->onConnectionStatusChanged(1000, "connected");
    });
}

void LocalServices::submitScore(const std::string& board, long score) {
    ScoreEntry e{board, score, utcIsoTime(fixedTime_)};
    bool stored = false;
    if (db_) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "INSERT INTO leaderboard(board, score, at) VALUES(?1, ?2, ?3)", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, e.board.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, e.score);
            sqlite3_bind_text(st, 3, e.at.c_str(), -1, SQLITE_TRANSIENT);
            stored = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    if (!stored) memory_.push_back(e);
    SceneManager::instance().runOnMainThread([this, board, score] {
        if (listener_) listener_->onScoreSubmitted(board, score);
    });
}

std::vector<ScoreEntry> LocalServices::bestScores(int count) const {
    std::vector<ScoreEntry> out = memory_;
    if (db_) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(
                db_, "SELECT board, score, at FROM leaderboard ORDER BY score DESC, at ASC LIMIT ?1", -1, &st,
                nullptr) == SQLITE_OK) {
            sqlite3_bind_int(st, 1, count);
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [&](int col) {
                    const unsigned char* t = sqlite3_column_text(st, col);
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                out.push_back({text(0), long(sqlite3_column_int64(st, 1)), text(2)});
            }
        }
        sqlite3_finalize(st);
    }
    std::stable_sort(out.begin(), out.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        return a.score != b.score ? a.score > b.score : a.at < b.at;
    });
    if (out.size() > size_t(std::max(count, 0))) out.resize(size_t(std::max(count, 0)));
    return out;
}

void LocalServices::showAllLeaderboards() {
    overlay_->open(bestScores(10));
}

bool LocalServices::leaderboardShown() const {
    return overlay_->shown();
}

void LocalServices::drawOverlays(Renderer& r) {
    if (overlay_->shown()) overlay_->draw(r);
}

// ---- ads --------------------------------------------------------------------------------------

class LocalAds::BannerOverlay : public Overlay {
  public:
    std::string name;
    void draw(Renderer& r) override {
        r.fillRect({0, 0, kDesignW, 44}, {30, 30, 30, 220});
        r.fillRect({0, 44, kDesignW, 2}, {250, 200, 60, 255});
        std::string text = "AD " + name;
        drawPixelText(r, text, (kDesignW - pixelTextWidth(text, 4)) / 2, 8, 4, {230, 230, 230, 255});
    }
    // A placeholder: taps go through to the scene below.
};

class LocalAds::VideoOverlay : public Overlay {
  public:
    explicit VideoOverlay(LocalAds& owner) : owner_(owner) {}
    void start(const std::string& placement) {
        placement_ = placement;
        elapsed_ = 0;
        shown_ = true;
        SceneManager::instance().addOverlay(this);
    }
    void stop() {
        if (shown_) SceneManager::instance().removeOverlay(this);
        shown_ = false;
    }
    bool shown() const { return shown_; }

    // Taken off the screen from inside its own update: the scene manager updates a copy of its
    // overlay list, and this object lives as long as the ads module.
    void update(float dt) override {
        if (!shown_) return;
        elapsed_ += dt;
        if (elapsed_ >= kVideoSeconds - 1e-4f) {
            stop();
            owner_.videoFinished(placement_);
        }
    }
    void draw(Renderer& r) override {
        r.fillRect({0, 0, kDesignW, kDesignH}, {0, 0, 0, 255});
        drawCentred(r, "REWARDED VIDEO", 700, 6, kGold);
        int left = std::max(0, int(std::ceil(kVideoSeconds - elapsed_ - 1e-4f)));
        drawCentred(r, std::to_string(left), 520, 16, kWhite);
    }
    // A video holds the whole screen: no touch reaches the scene meanwhile.
    bool onTouch(int, Vec2) override { return true; }

  private:
    LocalAds& owner_;
    std::string placement_;
    float elapsed_ = 0;
    bool shown_ = false;
};

LocalAds::LocalAds(bool enabled) : enabled_(enabled), videoOverlay_(std::make_unique<VideoOverlay>(*this)) {}

LocalAds::~LocalAds() {
    if (bannerOverlay_) SceneManager::instance().removeOverlay(bannerOverlay_.get());
    videoOverlay_->stop();
}

void LocalAds::show(const std::string& placement) {
    if (!enabled_) return;
    if (isBanner(placement)) {
        if (!bannerOverlay_) {
            bannerOverlay_ = std::make_unique<BannerOverlay>();
            SceneManager::instance().addOverlay(bannerOverlay_.get());
        }
        banner_ = placement;
        bannerOverlay_->name = placement;
        return;
    }
    if (!loaded_.count(placement) || videoOverlay_->shown()) return;
    loaded_.erase(placement);  // one load, one showing
    videoOverlay_->start(placement);
    if (listener_) listener_->onAdShown(placement);
}

void LocalAds::hide(const std::string& placement) {
    if (banner_.empty() || banner_ != placement) return;
    banner_.clear();
    SceneManager::instance().removeOverlay(bannerOverlay_.get());
    bannerOverlay_.reset();
}

bool LocalAds::isAvailable(const std::string& placement) {
    return enabled_ && loaded_.count(placement) != 0;
}

void LocalAds::cache(const std::string& placement) {
    if (!enabled_ || isBanner(placement)) return;
    loaded_.insert(placement);
    SceneManager::instance().runOnMainThread([this, placement] {
        if (listener_) listener_->onAdLoaded(placement);
    });
}

bool LocalAds::videoPlaying() const {
    return videoOverlay_->shown();
}

void LocalAds::videoFinished(const std::string& placement) {
    if (!listener_) return;
    listener_->onReward(placement, "gold", 1);
    listener_->onAdWillDismiss(placement);
}

void LocalAds::drawOverlays(Renderer& r) {
    if (bannerOverlay_) bannerOverlay_->draw(r);
    if (videoOverlay_->shown()) videoOverlay_->draw(r);
}

}  // namespace engine

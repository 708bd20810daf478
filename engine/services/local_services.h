// The local stand-in for the services-and-ads plug-in on the desktop: sign-in always succeeds, scores
// go to a table of the data file, and the leaderboard screen, banners and the rewarded video are
// drawn as simple overlays over the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/director/scene_manager.h"
#include "engine/services/services.h"

struct sqlite3;

namespace engine {

struct ScoreEntry {
    std::string board;
    long score = 0;
    std::string at;  // UTC, "2026-12-23T10:25:33Z"
};

/// A picture a stand-in draws with: an asset path and a cell in pixels. An empty path, or a picture
/// that does not load, keeps the stand-in's plain drawing.
struct StandInPicture {
    std::string path;
    Rect cell;
};

class LocalServices : public GameServices {
  public:
    /// What the leaderboard looks like: its panel (centred on the screen) and ten digit cells, 0 to
    /// 9, laid side by side from the first.
    struct Art {
        StandInPicture panel;
        StandInPicture digit0;
    };

    /// Keeps the player's best score of each board with the time it was made, in table
    /// leaderboard(board TEXT, score INTEGER, at TEXT) of db (not owned; it must outlive this object).
    /// A table kept as a log of every submission (older files) is tidied to those bests on opening.
    /// With a null db the bests are kept in memory for the run.
    explicit LocalServices(sqlite3* db);
    ~LocalServices() override;
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    void init() override {}
    void setListener(GameServicesListener* listener) override { listener_ = listener; }
    bool isSignedIn() override { return signedIn_; }
    /// Succeeds; the listener hears 1000 (connected) at the start of the next frame.
    void signIn(bool interactive) override;
    void submitScore(const std::string& board, long score) override;
    /// Shows each board's best score and its date over the scene until the next tap.
    void showAllLeaderboards() override;
    void setArt(Art art);
    /// Dates scores with this fixed time (seconds since 1970, UTC) instead of the wall clock, so that a
    /// rendered leaderboard is the same on every day.
    void setFixedTime(std::int64_t secondsSinceEpoch) { fixedTime_ = secondsSinceEpoch; }

    /// The best score of each board, highest first (ties: earliest first), at most count of them.
    std::vector<ScoreEntry> bestScores(int count) const;
    bool leaderboardShown() const;
    /// Draws the overlays shown now (screenshots draw outside the frame loop).
    void drawOverlays(Renderer& renderer);

    class BoardOverlay;

  private:
    sqlite3* db_ = nullptr;
    GameServicesListener* listener_ = nullptr;
    bool signedIn_ = false;
    std::vector<ScoreEntry> memory_;  // used when there is no db
    std::optional<std::int64_t> fixedTime_;
    std::unique_ptr<BoardOverlay> overlay_;
};

class LocalAds : public Ads {
  public:
    /// What the stand-ins look like: the banner strip (drawn along the bottom, its cell's size in
    /// points), the rewarded video's card for 3, 2 and 1 seconds left, and the note shown when a video
    /// is asked to load.
    struct Art {
        StandInPicture banner;
        StandInPicture card[3];
        StandInPicture loading;
    };
    /// Seconds the note that a video is loading stays up.
    static constexpr float kLoadingSeconds = 1.2f;

    /// Seconds the placeholder rewarded video counts down before its reward.
    static constexpr float kVideoSeconds = 3.f;

    /// With enabled false every placement is unavailable and nothing is ever drawn.
    explicit LocalAds(bool enabled);
    ~LocalAds() override;
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    void initNetwork() override {}
    void init() override {}
    void setListener(AdsListener* listener) override { listener_ = listener; }
    /// A banner placement ("banner...") shows a strip at the bottom; another placement plays its
    /// video if it was cached.
    void show(const std::string& placement) override;
    void hide(const std::string& placement) override;
    bool isAvailable(const std::string& placement) override;
    /// Makes a non-banner placement available; the listener hears it loaded at the next frame.
    void cache(const std::string& placement) override;

    void setArt(Art art) { art_ = std::move(art); }
    /// The banner placement shown, or "".
    const std::string& shownBanner() const { return banner_; }
    bool videoPlaying() const;
    void drawOverlays(Renderer& renderer);

    class BannerOverlay;
    class VideoOverlay;
    class LoadingOverlay;

  private:
    void videoFinished(const std::string& placement);

    bool enabled_;
    AdsListener* listener_ = nullptr;
    std::set<std::string> loaded_;
    std::string banner_;
    std::unique_ptr<BannerOverlay> bannerOverlay_;
    std::unique_ptr<VideoOverlay> videoOverlay_;
    std::unique_ptr<LoadingOverlay> loadingOverlay_;
    Art art_;
    bool closing_ = false;  // a video's closing call-backs are running
};

/// Draws text in a built-in 5 x 7 pixel font with flat rectangles: digits, A-Z (lower case is shown
/// as upper case), space and . : - / #. x, y is the bottom-left corner in design points; pixel is the
/// size of one font pixel in points. Returns the width drawn.
float drawPixelText(Renderer& renderer, const std::string& text, float x, float y, float pixel,
                    Color4B color);
/// The width drawPixelText would take.
float pixelTextWidth(const std::string& text, float pixel);

}  // namespace engine

/*
 * Draws text from a small bitmap font, keeps each board's best score in SQLite or in memory, and
 * plays placeholder ads on a timer. The leaderboard, banner, loading note and video are overlays
 * that the scene manager knows by raw pointer, so they are added when shown and must be removed
 * before their owner frees them. Their drawing tries a configured picture first and falls back to
 * rectangles and font text. A video placement passes from cache to show, then the overlay's update
 * counts it down and hands over to videoFinished, which calls the listener. Sign-in, score and
 * load notices are queued through runOnMainThread instead.
 */
#include "engine/services/local_services.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/time_stamp.h"
#include "engine/render/renderer.h"
#include "engine/resources/texture_cache.h"

namespace engine {

// ---- pixel font -------------------------------------------------------------------------------

namespace {

struct Glyph {
    char c;
    // Each row needs five characters, because drawPixelText reads columns 0 to 4 without checking
    // the string's length.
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
    // The cast matters: toupper is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    char up = char(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == up) return &g;
    return nullptr;  // spaces and unknown characters draw nothing but keep their width
}

constexpr int kAdvance = 6;  // font pixels per character: 5 of glyph, 1 of spacing

}  // namespace

// Counts bytes, so a multi-byte UTF-8 character takes several cells. The spacing after the last
// character is left out: "AD" at pixel 4 is (2 * 6 - 1) * 4 = 44 points.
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
                // Rows are stored from the top but y grows upward, so row 0 lies six font pixels
                // above the baseline and row 6 on it.
                float rowY = y + float(6 - row) * pixel;
                // One rectangle per run of lit pixels keeps the number of fills small.
                for (int col = 0; col < 5;) {
                    if (bits[col] != '#') {
                        ++col;
                        continue;
                    }
                    // Here col is the first lit pixel of a run and end the first one past it: "#
                    // ###" gives one fill at column 0, width 1, and one at column 2, width 3.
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
    // Takes off the spacing added after the last character, so the result agrees with
    // pixelTextWidth; empty text added none and must not go negative.
    return penX - x - (text.empty() ? 0.f : pixel);
}

namespace {

// The overlays are laid out in these fixed design points, with the origin at the bottom left.
constexpr float kDesignW = 640, kDesignH = 1136;
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kGold{255, 214, 90, 255};
constexpr Color4B kDim{0, 0, 0, 200};

// Halves what the text leaves of the design width: "LEADERBOARD" at pixel 6 is 390 wide, so it
// starts at (640 - 390) / 2 = 125.
void drawCentred(Renderer& r, const std::string& text, float y, float pixel, Color4B color) {
    drawPixelText(r, text, (kDesignW - pixelTextWidth(text, pixel)) / 2, y, pixel, color);
}

/// Draws the picture's cell at its pixel size in points, centred on `centre`; false when there is no
/// picture to draw (the caller then draws its plain stand-in).
bool drawPicture(Renderer& r, const StandInPicture& p, Vec2 centre, uint8_t alpha = 255, float scale = 1) {
    // An unset picture stops here, before the cache is asked to load an empty path.
    if (p.path.empty() || p.cell.size.width <= 0 || p.cell.size.height <= 0) return false;
    Texture* t = TextureCache::instance().addImage(p.path);
    if (!t) return false;
    Quad q;
    q.texture = t;
    q.texRect = p.cell;
    q.size = p.cell.size;
    q.transform.a = q.transform.d = scale;
    // The translation places the quad's lower left corner, so half the scaled size is taken off
    // the centre: a cell 100 wide at scale 1.3 centred on 320 starts at 255.
    q.transform.tx = centre.x - p.cell.size.width * scale / 2;
    q.transform.ty = centre.y - p.cell.size.height * scale / 2;
    q.color = {255, 255, 255, alpha};
    r.drawQuad(q);
    return true;
}

bool isBanner(const std::string& placement) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "banner_top" passes, "top_banner" does not.
    return placement.rfind("banner", 0) == 0;
}

// Touch phases as onTouch receives them; the board swallows other values without acting on them.
constexpr int kBegan = 0, kEnded = 2, kCancelled = 3;

}  // namespace

// ---- leaderboard ------------------------------------------------------------------------------

class LocalServices::BoardOverlay : public Overlay {
  public:
    LocalServices::Art art;

    void open(std::vector<ScoreEntry> rows) {
        rows_ = std::move(rows);
        // A touch that was already down when the board opened must not close it on release, so
        // only a press that begins afterwards counts.
        pressed_ = false;
        // Opening a board that is already up replaces its rows without registering the overlay a
        // second time.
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
        // The digits are tried only once the panel is drawn; if either fails, the plain box below
        // is painted over whatever is there. With no scores the panel stays bare.
        if (drawPicture(r, art.panel, {kDesignW / 2, kDesignH / 2}) && drawRows(r)) return;
        r.fillRect({40, 200, kDesignW - 80, 760}, {24, 40, 72, 240});
        drawCentred(r, "LEADERBOARD", 880, 6, kGold);
        float y = 800;
        if (rows_.empty()) drawCentred(r, "NO SCORES YET", y, 4, kWhite);
        // Ten rows, the number showAllLeaderboards asks for, run from y 800 down to 332 and stay
        // clear of the closing hint at 240.
        for (size_t i = 0; i < rows_.size(); ++i, y -= 52) {
            const ScoreEntry& e = rows_[i];
            drawPixelText(r, std::to_string(i + 1) + ".", 70, y, 4, kGold);
            std::string score = std::to_string(e.score);
            // Scores are right-aligned: the text's width is taken off the right edge at 330, so
            // the units line up.
            drawPixelText(r, score, 330 - pixelTextWidth(score, 4), y, 4, kWhite);
            // The first ten characters of the time stamp are its date, as in "2026-12-23".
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
    // The rows on the panel: each board's best, large, and the day it was made below it, small,
    // with dashes between year, month and day. False when the digits do not load.
    bool drawRows(Renderer& r) {
        const StandInPicture& d = art.digit0;
        // Checked before anything is drawn, so that a missing digit strip leads to the plain board
        // instead of a panel without numbers.
        if (d.path.empty() || !TextureCache::instance().addImage(d.path)) return false;
        auto digitAt = [&](int digit, Vec2 centre, float scale) {
            StandInPicture one = d;
            // Moves the cell along the strip: with cells 40 wide, digit 7 starts 280 pixels right
            // of digit 0.
            one.cell.origin.x += d.cell.size.width * float(digit);
            drawPicture(r, one, centre, 255, scale);
        };
        auto number = [&](const std::string& digits, float right, float y, float scale) {
            // Digits sit a little closer than their cell width. A cell 50 wide at scale 1.3 gives
            // a pitch of 59.8, so the last digit of a number ending at 470 is centred on 440.1 and
            // the one before it on 380.3.
            float pitch = d.cell.size.width * scale * 0.92f, x = right - pitch / 2;
            // Runs from the last character to the first because the right edge is the fixed one.
            // Testing before decrementing keeps the unsigned index from wrapping and lets an empty
            // string draw nothing.
            for (size_t i = digits.size(); i-- > 0; x -= pitch) {
                if (digits[i] >= '0' && digits[i] <= '9')
                    digitAt(digits[i] - '0', {x, y}, scale);
                else
                    r.fillRect({x - pitch * 0.3f, y - 2, pitch * 0.6f, 4}, {224, 216, 255, 255});
            }
        };
        float y = 700;
        // The panel takes four rows, at y 700, 590, 480 and 370; further entries in rows_ are not
        // drawn here.
        for (size_t i = 0; i < rows_.size() && i < 4; ++i, y -= 110) {
            // The strip has no minus sign, so a negative score is shown as 0.
            number(std::to_string(std::max(0L, rows_[i].score)), 470, y, 1.3f);
            number(rows_[i].at.substr(0, 10), 470, y - 46, 0.6f);
        }
        return true;
    }

    std::vector<ScoreEntry> rows_;
    bool pressed_ = false;
    bool shown_ = false;
};

// Accepts a null db. The tidying delete keeps one row per board: scores 50, 80 and 80 leave the
// earlier 80. Its IS comparison also matches a NULL board, which = would not. The result of the
// delete is not checked, so a failure does not stop the table from being used.
LocalServices::LocalServices(sqlite3* db) : db_(db), overlay_(std::make_unique<BoardOverlay>()) {
    if (db_ && sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT, score INTEGER, at TEXT)",
                            nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Without its table the database is of no use; clearing the pointer sends later calls to
        // memory_.
        db_ = nullptr;
        return;
    }
    // Files written as a log of every submission keep only each board's best (the earliest of equal
    // bests), as the leaderboard now keeps it.
    if (db_)
        sqlite3_exec(db_,
                     "DELETE FROM leaderboard WHERE rowid NOT IN (SELECT (SELECT b.rowid FROM leaderboard b "
                     "WHERE b.board IS a.board ORDER BY b.score DESC, b.at ASC LIMIT 1) FROM "
                     "(SELECT DISTINCT board FROM leaderboard) a)",
                     nullptr, nullptr, nullptr);
}

void LocalServices::setArt(Art art) {
    overlay_->art = std::move(art);
}

LocalServices::~LocalServices() {
    // Takes the overlay off the scene manager's list while it still exists; the members are
    // destroyed only after this body.
    overlay_->close();
}

void LocalServices::signIn(bool interactive) {
    (void)interactive;
    // isSignedIn answers true at once, before the listener has heard of it.
    signedIn_ = true;
    // The listener is looked up when the queued call runs, so one set in the meantime is told. The
    // call captures this, so the object must still exist by then.
    SceneManager::instance().runOnMainThread([this] {
        if (listener_) listener_->onConnectionStatusChanged(1000, "connected");
    });
}

void LocalServices::submitScore(const std::string& board, long score) {
    ScoreEntry e{board, score, utcIsoTime(fixedTime_)};
    // Means that the database handled the submission, not that the score was a new best.
    bool stored = false;
    if (db_) {
        // A score replaces the board's best only when it beats it.
        auto exec = [&](const char* sql, bool withScore) {
            // Starts as null so that the finalize below, which ignores null, can run even when
            // preparing failed.
            sqlite3_stmt* st = nullptr;
            bool ok = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK;
            if (ok) {
                // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
                sqlite3_bind_text(st, 1, e.board.c_str(), -1, SQLITE_TRANSIENT);
                if (withScore) {
                    sqlite3_bind_int64(st, 2, e.score);
                    sqlite3_bind_text(st, 3, e.at.c_str(), -1, SQLITE_TRANSIENT);
                }
                // Neither statement returns rows, so success is SQLITE_DONE, also when the
                // insert's condition held and nothing was added.
                ok = sqlite3_step(st) == SQLITE_DONE;
            }
            sqlite3_finalize(st);
            return ok;
        };
        // The insert comes first so that a board is not left without a row between the two steps.
        // With a best of 80, submitting 80 inserts nothing and keeps the older date; submitting 90
        // adds a row, and the delete then removes the 80.
        stored = exec(
                     "INSERT INTO leaderboard(board, score, at) SELECT ?1, ?2, ?3 WHERE NOT EXISTS "
                     "(SELECT 1 FROM leaderboard WHERE board IS ?1 AND score >= ?2)",
                     true) &&
                 exec(
                     "DELETE FROM leaderboard WHERE board IS ?1 AND rowid NOT IN (SELECT rowid FROM "
                     "leaderboard WHERE board IS ?1 ORDER BY score DESC, at ASC LIMIT 1)",
                     false);
    }
    // Reached without a database or when either statement failed. memory_ follows the same rule as
    // the table: one entry per board, and an equal score keeps the earlier time.
    if (!stored) {
        auto best = std::find_if(memory_.begin(), memory_.end(),
                                 [&](const ScoreEntry& m) { return m.board == board; });
        if (best == memory_.end())
            memory_.push_back(e);
        else if (score > best->score)
            *best = e;
    }
    // The listener hears of each submission, whether or not it beat the best. Board and score are
    // captured by value because the call runs after this method has returned.
    SceneManager::instance().runOnMainThread([this, board, score] {
        if (listener_) listener_->onScoreSubmitted(board, score);
    });
}

std::vector<ScoreEntry> LocalServices::bestScores(int count) const {
    // Scores held in memory join the table's rows, so the combined list has to be sorted and cut
    // again below.
    std::vector<ScoreEntry> out = memory_;
    if (db_) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(
                db_, "SELECT board, score, at FROM leaderboard ORDER BY score DESC, at ASC LIMIT ?1", -1, &st,
                nullptr) == SQLITE_OK) {
            // SQLite reads a negative LIMIT as no limit, but the final resize treats a negative
            // count as 0 and returns an empty list.
            sqlite3_bind_int(st, 1, count);
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [&](int col) {
                    const unsigned char* t = sqlite3_column_text(st, col);
                    // A NULL column comes back as a null pointer, from which a std::string must
                    // not be built.
                    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
                };
                out.push_back({text(0), long(sqlite3_column_int64(st, 1)), text(2)});
            }
        }
        sqlite3_finalize(st);
    }
    std::stable_sort(out.begin(), out.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        // The ISO times are all UTC in one fixed layout, so comparing them as text puts the
        // earlier one first.
        return a.score != b.score ? a.score > b.score : a.at < b.at;
    });
    if (out.size() > size_t(std::max(count, 0))) out.resize(size_t(std::max(count, 0)));
    return out;
}

void LocalServices::showAllLeaderboards() {
    // The overlay gets a snapshot: a score submitted while the board is up appears the next time
    // it is opened.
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
    explicit BannerOverlay(const LocalAds& owner) : owner_(owner) {}
    std::string name;
    void draw(Renderer& r) override {
        // Art is read from the owner at each draw, so a later setArt takes effect without showing
        // the banner again.
        const StandInPicture& p = owner_.art_.banner;
        // Centring at half the cell's height rests the strip on the bottom edge of the screen.
        if (drawPicture(r, p, {kDesignW / 2, p.cell.size.height / 2})) return;
        r.fillRect({0, 0, kDesignW, 44}, {30, 30, 30, 220});
        r.fillRect({0, 44, kDesignW, 2}, {250, 200, 60, 255});
        std::string text = "AD " + name;
        drawPixelText(r, text, (kDesignW - pixelTextWidth(text, 4)) / 2, 8, 4, {230, 230, 230, 255});
    }
    // A placeholder: taps go through to the scene below.

  private:
    const LocalAds& owner_;
};

class LocalAds::LoadingOverlay : public Overlay {
  public:
    explicit LoadingOverlay(const LocalAds& owner) : owner_(owner) {}
    void start() {
        // Asking again while the note is up restarts its time without adding the overlay twice.
        elapsed_ = 0;
        if (!shown_) SceneManager::instance().addOverlay(this);
        shown_ = true;
    }
    void stop() {
        if (shown_) SceneManager::instance().removeOverlay(this);
        shown_ = false;
    }
    bool shown() const { return shown_; }
    void update(float dt) override {
        if (!shown_) return;
        elapsed_ += dt;
        if (elapsed_ >= kLoadingSeconds) stop();
    }
    void draw(Renderer& r) override {
        // Fades out over its last quarter.
        float left = (kLoadingSeconds - elapsed_) / (0.25f * kLoadingSeconds);
        // With 1.2 seconds in all, the note is opaque until 0.9 and about half faded at 1.05. The
        // clamp is needed because left starts at 4, which would not fit the byte.
        auto alpha = uint8_t(255 * std::clamp(left, 0.f, 1.f));
        if (drawPicture(r, owner_.art_.loading, {kDesignW / 2, kDesignH / 2}, alpha)) return;
        r.fillRect({120, 520, 400, 96}, {24, 40, 72, alpha});
        drawCentred(r, "LOADING VIDEO", 556, 4, {kGold.r, kGold.g, kGold.b, alpha});
    }
    // A note: taps go through to the scene below.

  private:
    const LocalAds& owner_;
    float elapsed_ = 0;
    bool shown_ = false;
};

class LocalAds::VideoOverlay : public Overlay {
  public:
    explicit VideoOverlay(LocalAds& owner) : owner_(owner) {}
    // Adds the overlay without checking whether it is already up; LocalAds::show makes sure that
    // no video is playing first.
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
        // The small tolerance lets summed frame times that end just short of 3 seconds still
        // finish on the expected frame.
        if (elapsed_ >= kVideoSeconds - 1e-4f) {
            // Stopping comes before the call-backs, so a listener that asks videoPlaying from them
            // is told that the video is over.
            stop();
            owner_.videoFinished(placement_);
        }
    }
    void draw(Renderer& r) override {
        // Rounds up to whole seconds: 3 at the start, 2 from one second in, 1 at 2.5 seconds. The
        // tolerance, the same as in update, makes the number change exactly on the second.
        int left = std::max(0, int(std::ceil(kVideoSeconds - elapsed_ - 1e-4f)));
        r.fillRect({0, 0, kDesignW, kDesignH}, kDim);
        // The range check also guards the array index: 3 seconds left picks card[0], 1 second
        // picks card[2].
        if (left >= 1 && left <= 3 &&
            drawPicture(r, owner_.art_.card[3 - left], {kDesignW / 2, kDesignH / 2}))
            return;
        r.fillRect({0, 0, kDesignW, kDesignH}, {0, 0, 0, 255});
        drawCentred(r, "REWARDED VIDEO", 700, 6, kGold);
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

// The overlays receive *this while the object is still being built, and art_ is constructed after
// them, so their constructors may do no more than store the reference.
LocalAds::LocalAds(bool enabled)
    : enabled_(enabled),
      videoOverlay_(std::make_unique<VideoOverlay>(*this)),
      loadingOverlay_(std::make_unique<LoadingOverlay>(*this)) {}

LocalAds::~LocalAds() {
    if (bannerOverlay_) SceneManager::instance().removeOverlay(bannerOverlay_.get());
    videoOverlay_->stop();
    loadingOverlay_->stop();
}

void LocalAds::show(const std::string& placement) {
    if (!enabled_) return;
    if (isBanner(placement)) {
        // One strip serves all banner placements: showing another while it is up only changes the
        // name.
        if (!bannerOverlay_) {
            bannerOverlay_ = std::make_unique<BannerOverlay>(*this);
            SceneManager::instance().addOverlay(bannerOverlay_.get());
        }
        banner_ = placement;
        bannerOverlay_->name = placement;
        return;
    }
    // An uncached placement is ignored. So is a request during another video, which leaves its
    // load in place for later.
    if (!loaded_.count(placement) || videoOverlay_->shown()) return;
    loaded_.erase(placement);  // one load, one showing
    loadingOverlay_->stop();
    videoOverlay_->start(placement);
    // Called directly, before show returns, unlike the queued onAdLoaded.
    if (listener_) listener_->onAdShown(placement);
}

void LocalAds::hide(const std::string& placement) {
    // Only the banner on screen can be hidden. A non-empty banner_ also guarantees that
    // bannerOverlay_ exists, since show sets both and this method clears both.
    if (banner_.empty() || banner_ != placement) return;
    banner_.clear();
    // Must come before the reset, or the scene manager would keep a pointer to a freed overlay.
    SceneManager::instance().removeOverlay(bannerOverlay_.get());
    bannerOverlay_.reset();
}

bool LocalAds::isAvailable(const std::string& placement) {
    return enabled_ && loaded_.count(placement) != 0;
}

void LocalAds::cache(const std::string& placement) {
    if (!enabled_ || isBanner(placement)) return;
    // The player's tap shows at once that a video is on its way (not the quiet reload a listener
    // asks for as a video closes).
    if (!loaded_.count(placement) && !videoOverlay_->shown() && !closing_) loadingOverlay_->start();
    // isAvailable is true from here on, before the listener hears of the load. Caching a loaded
    // placement again changes nothing here but still queues another notice.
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
    // The video overlay is already down at this point, so this flag is what keeps a cache call
    // made from these call-backs from raising the loading note.
    closing_ = true;
    // The reward is reported before the dismissal, and both call-backs finish before this method
    // returns.
    listener_->onReward(placement, "gold", 1);
    listener_->onAdWillDismiss(placement);
    closing_ = false;
}

void LocalAds::drawOverlays(Renderer& r) {
    // Drawn from back to front, so a playing video covers the banner.
    if (bannerOverlay_) bannerOverlay_->draw(r);
    if (loadingOverlay_->shown()) loadingOverlay_->draw(r);
    if (videoOverlay_->shown()) videoOverlay_->draw(r);
}

}  // namespace engine

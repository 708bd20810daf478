// The README's pictures against the code: scripts/screenshots renders every stop of the tour again
// with the program of this build, and each committed picture in docs/screenshots/ must match its
// fresh render within a small tolerance per colour channel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "binary_runner.h"

using hosttest::TempDir;

namespace {

namespace fs = std::filesystem;

// Largest difference allowed in one channel of one pixel (0..255): room for rounding in a scaler,
// far below any change a player could see.
constexpr int kTolerance = 3;

// Owns one decoded picture as rows of four-byte pixels. Check loaded() before calling the other
// accessors, which dereference the surface. Copying is deleted because two owners would free the
// same surface.
class Rgba {
  public:
    explicit Rgba(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            // This format puts the bytes in the order R, G, B, A on any machine, so two pictures
            // can be compared byte by byte whatever format their files had. A failed conversion
            // leaves the pointer null, which loaded() reports like a failed load.
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    // SDL accepts a null surface here, so a picture that did not load needs no special case.
    ~Rgba() { SDL_FreeSurface(surface_); }
    Rgba(const Rgba&) = delete;
    Rgba& operator=(const Rgba&) = delete;
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const uint8_t* row(int y) const {
        // The pitch is the row's length in bytes and may include padding, so rows cannot be found
        // from width * 4.
        return static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

/// Why two pictures differ, or "" when they match within the tolerance.
std::string difference(const std::string& committed, const std::string& fresh) {
    Rgba a(committed), b(fresh);
    if (!a.loaded()) return "cannot be read";
    if (!b.loaded()) return "the fresh render cannot be read";
    // The loops below walk both pictures by the first one's size, so unequal sizes must return
    // here or they would read outside the second.
    if (a.width() != b.width() || a.height() != b.height())
        return "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + ", now " +
               std::to_string(b.width()) + "x" + std::to_string(b.height());
    long off = 0;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uint8_t *p = a.row(y), *q = b.row(y);
        for (int i = 0; i < a.width() * 4; i += 4) {
            int d = 0;
            // A pixel's difference is that of its worst channel, alpha included, so it counts once
            // however many channels moved. Red 100 against 104 with the rest equal gives d = 4,
            // which is over the tolerance of 3 and adds one to off.
            for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(p[i + k]) - int(q[i + k])));
            if (d > kTolerance) ++off;
            worst = std::max(worst, d);
        }
    }
    // Differences within the tolerance raise worst but not off, so they are never reported.
    if (off == 0) return "";
    return std::to_string(off) + (off == 1 ? " pixel differs" : " pixels differ") + " (by up to " +
           std::to_string(worst) + ")";
}

std::set<std::string> pngsIn(const std::string& dir) {
    std::set<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty set instead of an
    // exception; every fresh picture is then listed as not committed.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png") out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(DocsScreenshots, CommittedPicturesMatchWhatTheCodeRenders) {
    const std::string source = LAKESHINE_SOURCE_DIR, committed = source + "/docs/screenshots";
    TempDir dir;
    const std::string fresh = dir / "fresh";
    hosttest::RunOptions opts;
    opts.timeoutSeconds = 600;  // the sanitizer build plays the tour's levels slowly
    hosttest::Outcome o =
        hosttest::run(source + "/scripts/screenshots", {"--render", fresh, LAKESHINE_BUILD_DIR}, opts);
    ASSERT_EQ(o.status, 0) << o.err;

    const std::set<std::string> have = pngsIn(committed), now = pngsIn(fresh);
    // Without a floor, a tour that saved nothing would agree with an empty committed folder and
    // the test would pass.
    ASSERT_GE(now.size(), 20u) << "the tour saved too few pictures:\n" << o.err;
    std::vector<std::string> stale;
    for (const std::string& name : now) {
        if (!have.count(name)) {
            stale.push_back(name + ": not committed");
            continue;
        }
        if (std::string why = difference(committed + "/" + name, fresh + "/" + name); !why.empty())
            stale.push_back(name + ": " + why);
    }
    // The loop above sees only fresh names; this one finds committed pictures that the tour no
    // longer produces.
    for (const std::string& name : have)
        if (!now.count(name)) stale.push_back(name + ": no longer rendered");

    std::string list;
    // All mismatches are gathered first, so one failing run names every picture to look at.
    for (const std::string& s : stale) list += "  " + s + "\n";
    EXPECT_TRUE(stale.empty()) << "docs/screenshots/ is out of date with the code:\n"
                               << list
                               << "Run scripts/screenshots, look at the changed pictures and commit them.";
}

TEST(DocsScreenshots, TheComparisonSeesAChangedPixelAndToleratesRounding) {
    TempDir dir;
    auto save = [&](const std::string& name, int dr) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 100, 150, 200, 255));
        // Points at the pixel in column 5 of row 2, four bytes per pixel. Only its red byte is
        // changed, so exactly one pixel can differ.
        auto* p = static_cast<uint8_t*>(s->pixels) + 2 * s->pitch + 5 * 4;
        p[0] = uint8_t(100 + dr);
        // PNG is lossless, so the offset survives saving and loading exactly: 103 against 100 is
        // tolerated, and 104 is reported as one pixel off by 4.
        IMG_SavePNG(s, (dir / name).c_str());
        SDL_FreeSurface(s);
    };
    save("base.png", 0);
    save("rounded.png", kTolerance);
    save("changed.png", kTolerance + 1);
    EXPECT_EQ(difference(dir / "base.png", dir / "rounded.png"), "");
    EXPECT_EQ(difference(dir / "base.png", dir / "changed.png"), "1 pixel differs (by up to 4)");
    EXPECT_EQ(difference(dir / "missing.png", dir / "base.png"), "cannot be read");
}

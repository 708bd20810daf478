// The generated sounds, decoded with SDL_mixer as the game plays them: every file decodes to a
// signal of its length that is not silent; effects are short and of one loudness; the pops climb in
// pitch; the background music loops without a gap or a jump.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/inventory.h"

namespace {

struct Decoded {
    int rate = 0;
    std::vector<float> mono;  // channels averaged, -1..1
    double ms() const { return rate ? 1000.0 * mono.size() / rate : 0; }
};

class AssetSounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ready_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        if (ready_) Mix_QuerySpec(&rate_, &format_, &channels_);
    }
    static void TearDownTestSuite() {
        if (ready_) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override {
        ASSERT_TRUE(ready_) << Mix_GetError();
        ASSERT_EQ(format_, AUDIO_S16SYS);
    }

    static Decoded decode(const std::string& path) {
        Decoded d;
        Mix_Chunk* chunk = Mix_LoadWAV((std::string(LAKESHINE_ASSETS_DIR) + "/" + path).c_str());
        if (!chunk) return d;
        const int16_t* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        size_t frames = chunk->alen / (sizeof(int16_t) * channels_);
        d.rate = rate_;
        d.mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            double sum = 0;
            for (int c = 0; c < channels_; ++c) sum += s[i * channels_ + c];
            d.mono[i] = float(sum / channels_ / 32768.0);
        }
        Mix_FreeChunk(chunk);
        return d;
    }

    static inline bool ready_ = false;
    static inline int rate_ = 0, channels_ = 0;
    static inline Uint16 format_ = 0;
};

double rmsDb(const std::vector<float>& x, size_t from, size_t count) {
    double e = 0;
    count = std::min(count, x.size() - std::min(from, x.size()));
    for (size_t i = from; i < from + count; ++i) e += double(x[i]) * x[i];
    return count ? 10 * std::log10(e / count + 1e-12) : -120;
}

/// Loudness of the louder part: the RMS over the 50 ms windows within 30 dB of the loudest one.
double gatedDb(const Decoded& d) {
    size_t win = d.rate / 20;
    std::vector<double> energy;
    for (size_t s = 0; s + win <= d.mono.size(); s += win)
        energy.push_back(std::pow(10, rmsDb(d.mono, s, win) / 10));
    double peak = *std::max_element(energy.begin(), energy.end()), sum = 0;
    int n = 0;
    for (double e : energy)
        if (e >= peak * 1e-3) sum += e, ++n;
    return 10 * std::log10(sum / n);
}

TEST_F(AssetSounds, EverySoundDecodesToASignalOfItsLength) {
    ASSERT_GE(assetinv::sounds().size(), 40u);
    for (const assetinv::Sound& s : assetinv::sounds()) {
        Decoded d = decode(s.path);
        ASSERT_FALSE(d.mono.empty()) << s.path << ": " << Mix_GetError();
        // The files carry their encoder delay, so a gapless decoder gives the exact length; allow a
        // frame or two for one that does not.
        EXPECT_NEAR(d.ms(), s.ms, 60) << s.path;
        float peak = 0;
        for (float v : d.mono) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << s.path << " is nearly silent";
        EXPECT_GT(gatedDb(d), -30) << s.path << " is too quiet";
        if (!s.music) {
            EXPECT_LT(d.ms(), 1500) << s.path << ": effects stay under 1.5 s";
        }
    }
}

TEST_F(AssetSounds, EffectsShareOneLoudness) {
    std::map<std::string, double> loudness;
    for (const assetinv::Sound& s : assetinv::sounds())
        if (!s.music) loudness[s.path] = gatedDb(decode(s.path));
    auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(hi->second - lo->second, 3.0) << "loudest " << hi->first << " " << hi->second
                                            << " dB, quietest " << lo->first << " " << lo->second << " dB";
}

TEST_F(AssetSounds, PopsRiseInPitchWithTheDuckCount) {
    // Zero crossings over the body of each pop (after its click) measure its pitch.
    double previous = 0;
    for (int k = 1; k <= 15; ++k) {
        std::string path = std::string("sounds/pang") + (k < 10 ? "0" : "") + std::to_string(k) + ".mp3";
        Decoded d = decode(path);
        ASSERT_FALSE(d.mono.empty()) << path;
        size_t from = d.rate * 60 / 1000, to = d.rate * 200 / 1000;
        int crossings = 0;
        for (size_t i = from + 1; i < to; ++i) crossings += (d.mono[i - 1] < 0) != (d.mono[i] < 0);
        double hz = crossings / 2.0 / ((to - from) / double(d.rate));
        EXPECT_GT(hz, previous * 1.04) << path << " is not higher than the pop before it";
        previous = hz;
    }
}

TEST_F(AssetSounds, BackgroundMusicLoopsWithoutAGapOrAJump) {
    Decoded d = decode("sounds/bg.mp3");
    ASSERT_GT(d.mono.size(), size_t(d.rate));
    // The loop starts on a downbeat and its last beat rings into it: neither end is silent or faded
    // out (a gap or a dip each time it wraps).
    size_t ms20 = d.rate / 50;
    EXPECT_GT(rmsDb(d.mono, 0, ms20), -40) << "silence at the start of the loop";
    EXPECT_GT(rmsDb(d.mono, d.mono.size() - ms20, ms20), -40) << "silence at the end of the loop";
    // Across the wrap the wave moves no more than it does from one sample to the next elsewhere.
    std::vector<float> steps;
    for (size_t i = 1; i < d.mono.size(); ++i) steps.push_back(std::fabs(d.mono[i] - d.mono[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    float usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(d.mono.back() - d.mono.front()), usual) << "a click where the loop wraps";
}

}  // namespace

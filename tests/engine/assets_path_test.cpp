/*
 * Exercises how asset paths are joined to a root, read, and reported to a recorder. Every read
 * goes through the root set by setRoot, so a test that needs another folder sets it before asking
 * for anything. A refused path gives an empty string from fullPath, no value from read and false
 * from exists. The last test follows requests made by the texture cache, the particle loader and
 * the audio recorder into one callback.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/ref.h"
#include "engine/resources/assets.h"
#include "engine/resources/particle_system.h"
#include "engine/resources/texture_cache.h"
#include "resource_fixture.h"

using engine::Assets;

namespace {

using AssetsTest = restest::ResourceTest;

}  // namespace

TEST_F(AssetsTest, FullPathJoinsBelowTheRootAndRefusesEscapes) {
    Assets::setRoot("/data/assets");
    // Joining keeps the text as it is, so "./" survives in the result. Refusal goes by whole ".."
    // components: "image/.." is refused although it climbs no higher than the root. The last case
    // passes its length, 11 + 1 + 8 = 20, because a plain literal would end at the zero byte and
    // become a valid path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"image/a.png", "/data/assets/image/a.png"},
        {"a.png", "/data/assets/a.png"},
        {"./image/a.png", "/data/assets/./image/a.png"},
        {"..hidden/a.png", "/data/assets/..hidden/a.png"},  // a name that starts with dots is not ".."
        {"image/a..b.png", "/data/assets/image/a..b.png"},
        {"../secret.txt", ""},
        {"image/../../secret.txt", ""},
        {"image/..", ""},
        {"..", ""},
        {"/etc/passwd", ""},
        {"", ""},
        {std::string("image/a.png\0/../../x", 20), ""},
    };
    for (const auto& [relative, full] : cases) EXPECT_EQ(Assets::fullPath(relative), full) << relative;

    // A root that already ends in a slash gets no second one, and an empty root adds none, so the
    // path stays relative.
    Assets::setRoot("/data/assets/");
    EXPECT_EQ(Assets::fullPath("image/a.png"), "/data/assets/image/a.png");
    Assets::setRoot("");
    EXPECT_EQ(Assets::fullPath("image/a.png"), "image/a.png");
    EXPECT_EQ(Assets::fullPath("../a.png"), "");
}

TEST_F(AssetsTest, ReadGivesTheWholeFileAndNothingForMissingOrEscapingPaths) {
    std::vector<uint8_t> onDisk = restest::dataFile("effect/spark.plist");
    ASSERT_FALSE(onDisk.empty());

    auto bytes = Assets::read("effect/spark.plist");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, onDisk);
    EXPECT_TRUE(Assets::exists("effect/spark.plist"));

    EXPECT_FALSE(Assets::read("effect/nothing.plist").has_value());
    EXPECT_FALSE(Assets::exists("effect/nothing.plist"));
    EXPECT_FALSE(Assets::read("effect").has_value()) << "a folder is not an asset";
    EXPECT_FALSE(Assets::exists("effect"));

    // The file exists on disk, one folder above the root: refused all the same.
    Assets::setRoot(std::string(LAKESHINE_TEST_DATA) + "/effect");
    // Proves the file is there, so the refusals below come from the path and not from a missing
    // file.
    ASSERT_TRUE(std::filesystem::exists(std::string(LAKESHINE_TEST_DATA) + "/rgba_4x3.png"));
    EXPECT_FALSE(Assets::read("../rgba_4x3.png").has_value());
    EXPECT_FALSE(Assets::exists("../rgba_4x3.png"));
    EXPECT_EQ(engine::TextureCache::instance().addImage("../rgba_4x3.png"), nullptr);
}

TEST_F(AssetsTest, ReadOfAnEmptyFileIsEmptyNotMissing) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("lakeshine_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "empty.bin").close();
    Assets::setRoot(dir.string());
    auto bytes = Assets::read("empty.bin");
    // An empty file gives an optional that holds an empty vector, which callers can tell from no
    // value.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
    std::filesystem::remove_all(dir);
}

TEST_F(AssetsTest, RecorderHearsEveryAssetRequestWithItsKind) {
    std::vector<std::tuple<std::string, std::string>> heard;
    Assets::setRecorder([&](const std::string& kind, const std::string& path, engine::Rect) {
        heard.emplace_back(kind, path);
    });
    engine::TextureCache::instance().addImage("rgba_4x3.png");
    engine::TextureCache::instance().addImage("missing.png");
    engine::ParticleSystem::create("effect/spark.plist");
    engine::RecordingAudio audio;
    engine::AudioEngine& a = audio;
    a.playEffect("sounds/pop.mp3");
    a.playBackgroundMusic("sounds/title.mp3", true);

    using Heard = std::tuple<std::string, std::string>;
    // The particle file's texture comes through the texture cache after the file itself.
    const std::vector<Heard> expected = {
        {"image", "rgba_4x3.png"},   {"image", "missing.png"},    {"particle", "effect/spark.plist"},
        {"image", "effect/dot.png"}, {"sound", "sounds/pop.mp3"}, {"music", "sounds/title.mp3"},
    };
    // Compares order and count as well as content; missing.png is listed because a request is
    // reported even when nothing can be loaded.
    EXPECT_EQ(heard, expected);

    engine::Rect cell;
    // Takes the place of the first recorder, and keeps the rectangle which that one ignored.
    Assets::setRecorder([&](const std::string&, const std::string&, engine::Rect r) { cell = r; });
    Assets::record("cell", "tex/duck.png", engine::Rect(64, 0, 64, 72));
    EXPECT_EQ(cell, engine::Rect(64, 0, 64, 72));
}

/*
 * Follows an image from its file to a cached texture. decodeImage turns PNG or JPEG bytes into
 * RGBA pixels or gives nothing, and the cache keeps the resulting Texture under its path. Textures
 * are reference counted, and a new one is also held by the autorelease pool until that is drained,
 * so tests about ownership drain the pool before they count holders. The cache is one instance
 * shared by the whole process, so decodeCount() is compared with a value read earlier in the test.
 */
#include "engine/resources/texture_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/resources/assets.h"
#include "engine/resources/image_decoder.h"
#include "engine/resources/particle_system.h"
#include "resource_fixture.h"

using engine::Assets;
using engine::Ptr;
using engine::Texture;
using engine::TextureCache;

namespace {

using restest::dataFile;

// The tests below expect exact values from count(), so each relies on starting with an empty
// cache.
class TextureCacheTest : public restest::ResourceTest {
  protected:
    static TextureCache& cache() { return TextureCache::instance(); }
};

}  // namespace

TEST(ImageDecoder, PngGivesStraightRgbaRowsTopFirst) {
    auto img = engine::decodeImage(dataFile("rgba_4x3.png"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 4);
    EXPECT_EQ(img->height, 3);
    // Four bytes for each of 4 x 3 pixels make 48. This is an ASSERT because the lines below index
    // into the buffer.
    ASSERT_EQ(img->rgba.size(), 4u * 3u * 4u);
    // Red, green, blue, then white at alpha 128. Premultiplied, the last pixel would read 128,
    // 128, 128, 128 instead.
    const std::vector<uint8_t> topRow = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    EXPECT_EQ(std::vector<uint8_t>(img->rgba.begin(), img->rgba.begin() + 16), topRow)
        << "byte order R, G, B, A and alpha not premultiplied";
    // Row 2, column 3 of the fixture is grey 2 * 60 + 3 * 10.
    const uint8_t* p = &img->rgba[(2 * 4 + 3) * 4];
    // The pixel starts at byte (2 * 4 + 3) * 4 = 44, so it is the last one in the buffer.
    EXPECT_EQ(p[0], 150);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageDecoder, JpegDecodesToOpaqueRgba) {
    auto img = engine::decodeImage(dataFile("red_16x8.jpg"));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 16);
    EXPECT_EQ(img->height, 8);
    ASSERT_EQ(img->rgba.size(), 16u * 8u * 4u);
    // A flat (200, 40, 40) field; JPEG is lossy, so near it.
    EXPECT_NEAR(img->rgba[0], 200, 6);
    EXPECT_NEAR(img->rgba[1], 40, 6);
    EXPECT_NEAR(img->rgba[2], 40, 6);
    // Alpha is compared exactly: JPEG stores none, so the decoder fills it in and no loss can
    // touch it.
    EXPECT_EQ(img->rgba[3], 255);
}

TEST(ImageDecoder, BadBytesGiveNothingAndPrintNothing) {
    std::vector<uint8_t> png = dataFile("rgba_4x3.png");
    std::vector<uint8_t> flipped = png;
    // XOR with 0xff inverts all eight bits, so the byte is sure to differ from the original.
    flipped[flipped.size() / 2] ^= 0xff;  // damage inside the compressed data
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", dataFile("garbage.png")},
        {"truncated png", dataFile("truncated.png")},
        {"truncated jpeg", dataFile("truncated.jpg")},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"damaged png", flipped},
        {"bmp header", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [name, bytes] : cases) {
        ::testing::internal::CaptureStderr();
        // Stderr is captured around this call alone, and the capture is ended before the checks,
        // so that their own output is not swallowed and the next round can start a new capture.
        auto img = engine::decodeImage(bytes);
        std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(img.has_value()) << name;
        EXPECT_EQ(printed, "") << name;
    }
}

TEST_F(TextureCacheTest, AnImageAskedForTwiceIsDecodedOnce) {
    uint64_t before = cache().decodeCount();
    Texture* a = cache().addImage("rgba_4x3.png");
    Texture* b = cache().addImage("rgba_4x3.png");
    ASSERT_NE(a, nullptr);
    // The same pointer comes back, not an equal copy, so users of one picture share one texture.
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache().decodeCount(), before + 1);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(a->height(), 3);
    EXPECT_EQ(a->path(), "rgba_4x3.png");
    EXPECT_EQ(a->pixels().size(), 48u);
    EXPECT_EQ(cache().getTextureForKey("rgba_4x3.png"), a);
    EXPECT_EQ(cache().count(), 1u);

    Texture* jpg = cache().addImage("red_16x8.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_NE(jpg, a);
    EXPECT_EQ(cache().decodeCount(), before + 2);
}

TEST_F(TextureCacheTest, MissingOrCorruptFilesGiveNoTextureAndAreNotTriedAgain) {
    uint64_t before = cache().decodeCount();
    for (const char* path : {"no_such.png", "garbage.png", "truncated.png", "truncated.jpg", "effect"}) {
        // Each path is asked for twice in a row; the second request must fail without another
        // decode or another report.
        EXPECT_EQ(cache().addImage(path), nullptr) << path;
        EXPECT_EQ(cache().addImage(path), nullptr) << path;
        EXPECT_EQ(cache().getTextureForKey(path), nullptr) << path;
    }
    // Only the three files that exist were read and handed to the decoder, once each.
    EXPECT_EQ(cache().decodeCount(), before + 3);
    EXPECT_EQ(cache().count(), 0u);
    // Each is named once, with what is wrong with it.
    EXPECT_EQ(
        restest::loadReports(),
        (std::vector<std::string>{
            "assets: cannot load image no_such.png: no such file in " LAKESHINE_TEST_DATA,
            "assets: cannot load image garbage.png: not a PNG or JPEG picture, or its header is damaged",
            "assets: cannot load image truncated.png: the picture data is damaged",
            "assets: cannot load image truncated.jpg: the picture data is damaged",
            "assets: cannot load image effect: not a regular file"}));

    // Emptying the cache forgets the failures too: a file fixed since then is tried again.
    cache().removeAllTextures();
    EXPECT_EQ(cache().addImage("garbage.png"), nullptr);
    // garbage.png is read and decoded a fourth time, since removeAllTextures() cleared the memory
    // of failures. The record of what was already reported is separate and survives, so the list
    // below stays at five.
    EXPECT_EQ(cache().decodeCount(), before + 4);
    EXPECT_EQ(restest::loadReports().size(), 5u) << "a file is named once per run";
}

TEST_F(TextureCacheTest, RemovingAllTexturesLeavesAHeldTextureAlive) {
    Ptr<Texture> held = cache().addImage("rgba_4x3.png");  // as a sprite holds the texture it draws
    engine::AutoreleasePool::drain();
    ASSERT_TRUE(held);
    cache().removeAllTextures();
    engine::AutoreleasePool::drain();
    EXPECT_EQ(cache().count(), 0u);
    EXPECT_EQ(cache().getTextureForKey("rgba_4x3.png"), nullptr);
    // The cache gave up its reference in removeAllTextures() and the pool gave up its own when
    // drained, which leaves `held` as the only holder.
    EXPECT_EQ(held->referenceCount(), 1u);
    EXPECT_EQ(held->pixels()[0], 255) << "the texture's pixels are still there";

    uint64_t before = cache().decodeCount();
    Texture* fresh = cache().addImage("rgba_4x3.png");
    // `held` still occupies the old object's memory, so a newly decoded texture cannot have the
    // same address.
    EXPECT_NE(fresh, held.get());
    EXPECT_EQ(cache().decodeCount(), before + 1);

    cache().removeTextureForKey("rgba_4x3.png");
    EXPECT_EQ(cache().getTextureForKey("rgba_4x3.png"), nullptr);
}

// A purge drops a texture when the cache is its only holder. The PNG is held by a Ptr throughout,
// while the JPEG has no holder but the cache once the pool is drained.
TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNobodyElseHolds) {
    Ptr<Texture> held = cache().addImage("rgba_4x3.png");
    cache().addImage("red_16x8.jpg");
    // Until the frame ends the new textures are also held by the release pool.
    cache().purgeCachedData();
    // Nothing is dropped yet, not even the JPEG, because the pool's reference counts as another
    // holder.
    EXPECT_EQ(cache().count(), 2u);

    engine::AutoreleasePool::drain();
    cache().purgeCachedData();
    EXPECT_EQ(cache().count(), 1u);
    // The held texture stays findable as the same object, so asking for it again would not decode
    // a second copy.
    EXPECT_EQ(cache().getTextureForKey("rgba_4x3.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("red_16x8.jpg"), nullptr);
}

// Sizes read from picture headers: the same size the decoder gives, and nothing for a header that a
// decoder would refuse (so a headless run and a window agree on which pictures exist).
#include "engine/resources/image_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/image_decoder.h"
#include "resource_fixture.h"

namespace {

using restest::dataFile;

// Rewrites the IHDR of a PNG and fixes its checksum, so only the field changed is wrong.
std::vector<uint8_t> withIhdr(std::vector<uint8_t> png, size_t offset, std::vector<uint8_t> value,
                              bool fixCrc = true) {
    for (size_t i = 0; i < value.size(); ++i) png[16 + offset + i] = value[i];
    if (fixCrc) {
        uint32_t c = 0xffffffffu;
        for (size_t i = 12; i < 12 + 17; ++i) {
            c ^= png[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        c ^= 0xffffffffu;
        for (int k = 0; k < 4; ++k) png[29 + k] = uint8_t(c >> (24 - 8 * k));
    }
    return png;
}

TEST(ImageHeader, SizesMatchTheDecoder) {
    for (const char* name : {"rgba_4x3.png", "red_16x8.jpg"}) {
        auto bytes = dataFile(name);
        auto size = engine::readImageSize(bytes);
        auto image = engine::decodeImage(bytes);
        ASSERT_TRUE(size && image) << name;
        EXPECT_EQ(size->width, image->width) << name;
        EXPECT_EQ(size->height, image->height) << name;
    }
    // A truncated body still has a whole header: only decoding finds the damage.
    EXPECT_TRUE(engine::readImageSize(dataFile("truncated.png")).has_value());
}

TEST(ImageHeader, HeadersADecoderWouldRefuseGiveNothing) {
    const std::vector<uint8_t> png = dataFile("rgba_4x3.png");
    const std::vector<uint8_t> jpg = dataFile("red_16x8.jpg");
    std::vector<uint8_t> jpgNoFrame(jpg.begin(), jpg.begin() + 20);  // ends before its frame header
    std::vector<uint8_t> jpgZeroWidth = jpg;
    for (size_t i = 2; i + 9 < jpgZeroWidth.size(); ++i)
        if (jpgZeroWidth[i] == 0xff && jpgZeroWidth[i + 1] == 0xc0) {
            jpgZeroWidth[i + 7] = jpgZeroWidth[i + 8] = 0;
            break;
        }
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", dataFile("garbage.png")},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png header cut short", std::vector<uint8_t>(png.begin(), png.begin() + 30)},
        {"png checksum wrong", withIhdr(png, 0, {0, 0, 0, 5}, false)},
        {"png zero width", withIhdr(png, 0, {0, 0, 0, 0})},
        {"png wider than 16384", withIhdr(png, 0, {0, 0, 0x40, 0x01})},
        {"png taller than any int", withIhdr(png, 4, {0xff, 0xff, 0xff, 0xff})},
        {"png bit depth 3", withIhdr(png, 8, {3})},
        {"png colour type 5", withIhdr(png, 9, {5})},
        {"png interlace 2", withIhdr(png, 12, {2})},
        {"jpeg start only", {0xff, 0xd8}},
        {"jpeg without a frame header", jpgNoFrame},
        {"jpeg zero width", jpgZeroWidth},
        {"bmp header", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(engine::readImageSize(bytes).has_value()) << name;
    // The rewritten width alone is read back, so the cases above fail for the field they change.
    auto wide = engine::readImageSize(withIhdr(png, 0, {0, 0, 0x40, 0x00}));
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->width, 16384);
}

class HeaderOnlyCache : public restest::ResourceTest {
  protected:
    void TearDown() override {
        engine::TextureCache::instance().setRetainPixels(true);
        restest::ResourceTest::TearDown();
    }
};

TEST_F(HeaderOnlyCache, TexturesGetTheirSizeWithoutADecodeAndBadHeadersStillGiveNone) {
    auto& cache = engine::TextureCache::instance();
    cache.setRetainPixels(false);
    const uint64_t decodes = cache.decodeCount(), headers = cache.headerReadCount();
    engine::Texture* png = cache.addImage("rgba_4x3.png");
    engine::Texture* jpg = cache.addImage("red_16x8.jpg");
    ASSERT_TRUE(png && jpg);
    EXPECT_EQ(png->width(), 4);
    EXPECT_EQ(png->height(), 3);
    EXPECT_EQ(jpg->width(), 16);
    EXPECT_EQ(jpg->height(), 8);
    EXPECT_TRUE(png->pixels().empty());
    EXPECT_EQ(cache.addImage("rgba_4x3.png"), png);
    for (const char* bad : {"no_such.png", "garbage.png"}) EXPECT_EQ(cache.addImage(bad), nullptr) << bad;
    EXPECT_EQ(cache.decodeCount(), decodes) << "nothing decoded";
    EXPECT_EQ(cache.headerReadCount(), headers + 3);  // two good files and the one bad file that exists
}

}  // namespace

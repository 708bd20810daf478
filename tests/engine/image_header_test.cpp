// Sizes read from picture headers: the same size the decoder gives, and nothing for a header that a
// decoder would refuse (so a headless run and a window agree on which pictures exist).
#include "engine/resources/image_header.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
        {"png wider than 4096", withIhdr(png, 0, {0, 0, 0x10, 0x01})},
        {"png 16384 wide", withIhdr(png, 0, {0, 0, 0x40, 0x00})},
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
    auto wide = engine::readImageSize(withIhdr(png, 0, {0, 0, 0x10, 0x00}));
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->width, 4096);
}

// The limits are checked from the header: the side, and the pixels of the whole picture. Each refusal
// says why in words that name the size.
TEST(ImageHeader, PicturesOverTheSideOrPixelLimitAreRefusedWithTheirSize) {
    const std::vector<uint8_t> png = dataFile("rgba_4x3.png");
    auto sized = [&](uint32_t w, uint32_t h) {
        return withIhdr(png, 0,
                        {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 24),
                         uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)});
    };
    struct Case {
        uint32_t w, h;
        const char* says;  // "" when accepted
    } cases[] = {
        {1820, 1820, ""},  // the largest shipped picture
        {4096, 2048, ""},  // exactly 8 Mi pixels
        {4096, 2049, "4096 x 2049 pixels, more than 8 Mi pixels"},
        {2897, 2897, "more than 8 Mi pixels"},
        {4097, 1, "4097 x 1 pixels, more than 4096 on a side"},
        {65500, 65500, "more than 4096 on a side"},
        {0xffffffffu, 0xffffffffu, "more than 4096 on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        std::vector<uint8_t> bytes = sized(c.w, c.h);
        EXPECT_EQ(engine::readImageSize(bytes).has_value(), *c.says == 0);
        const std::string why = engine::imageHeaderProblem(bytes);
        if (*c.says)
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
        else
            EXPECT_EQ(why, "");
    }
    EXPECT_NE(engine::imageHeaderProblem(dataFile("garbage.png")).find("not a PNG or JPEG"),
              std::string::npos);
    EXPECT_EQ(engine::imageHeaderProblem({}), "the file is empty");
}

// A JPEG header claiming 65 500 x 65 500 used to be decoded in full before its size was looked at
// (14.5 GB at its peak). Decoded in a child, the refusal costs next to nothing.
TEST(ImageDecoder, AnOversizedJpegIsRefusedBeforeAnythingIsDecoded) {
    std::vector<uint8_t> jpg = dataFile("red_16x8.jpg");
    bool found = false;
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
        if (jpg[i] == 0xff && jpg[i + 1] == 0xc0) {
            jpg[i + 5] = jpg[i + 7] = 0xff;  // height, then width: 65 500 each
            jpg[i + 6] = jpg[i + 8] = 0xdc;
            found = true;
            break;
        }
    ASSERT_TRUE(found);
    EXPECT_NE(engine::imageHeaderProblem(jpg).find("65500 x 65500 pixels"), std::string::npos)
        << engine::imageHeaderProblem(jpg);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(engine::decodeImage(jpg) ? 1 : 0);
    int raw = 0;
    struct rusage usage {};
    ASSERT_EQ(wait4(pid, &raw, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "the picture was accepted";
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "kilobytes at the peak";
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

    // Damage behind a whole header shows when the picture is first drawn: named then, once.
    engine::Texture* cut = cache.addImage("truncated.png");
    ASSERT_NE(cut, nullptr);
    restest::loadReports().clear();
    EXPECT_FALSE(engine::decodeTexturePixels(*cut).has_value());
    EXPECT_FALSE(engine::decodeTexturePixels(*cut).has_value());
    EXPECT_EQ(
        restest::loadReports(),
        std::vector<std::string>{"assets: cannot load image truncated.png: the picture data is damaged"});
}

}  // namespace

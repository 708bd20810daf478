// Decoding pictures ahead of their first draw: a picture decoded a slice of rows at a time is the very
// picture decodeImage gives, for every picture the game ships and for the PNG kinds it could ship;
// the cache's waiting pictures are decoded largest first, handed over once, finished when needed
// before they are done, and a damaged one is still reported only when it is drawn. The same for the
// first screen's pictures decoded on worker threads before their textures exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/resources/image_decoder.h"
#include "engine/resources/sliced_decode.h"
#include "resource_fixture.h"

namespace {

using engine::SlicedDecode;

// Decodes in slices that each end at once (one batch of rows a call); counts the calls.
std::optional<engine::DecodedImage> decodeInSlices(const std::vector<uint8_t>& bytes, int* calls = nullptr) {
    SlicedDecode d(bytes);
    int n = 0;
    while (!d.run(SlicedDecode::Clock::now()) && n < 100000) ++n;
    if (calls) *calls = n + 1;
    return d.take();
}

std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// ---- a small PNG writer for the kinds of file the asset generator does not make ----

uint32_t crc32Of(const std::vector<uint8_t>& b) {
    uint32_t c = 0xffffffffu;
    for (uint8_t v : b) {
        c ^= v;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A zlib stream of stored (uncompressed) blocks: enough for a fixture, and no library needed.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        out.push_back(at + n == raw.size() ? 1 : 0);
        out.insert(out.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    const uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(adler >> s));
    return out;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32Of(body));
}

struct PngKind {
    const char* name;
    int colour, depth;
    bool interlaced = false;
    bool palette = false, transparency = false, gamma = false;
};

// A width x height picture of that kind whose samples are a pattern of the row and column. Rows are
// written unfiltered (an interlaced file is only ever read whole, so its passes need no care).
std::vector<uint8_t> makePng(const PngKind& s, int width, int height) {
    const int channels = s.colour == 0 ? 1 : s.colour == 2 ? 3 : s.colour == 3 ? 1 : s.colour == 4 ? 2 : 4;
    const int bitsPerPixel = channels * s.depth;
    std::vector<uint8_t> raw;
    auto rowsOf = [&](int w, int h, int seed) {
        const size_t rb = (size_t(w) * bitsPerPixel + 7) / 8;
        for (int y = 0; y < h; ++y) {
            raw.push_back(0);
            for (size_t b = 0; b < rb; ++b)
                raw.push_back(uint8_t((y * 37 + int(b) * 11 + seed) * 2654435761u >> 24));
        }
    };
    if (!s.interlaced) {
        rowsOf(width, height, 0);
    } else {
        // Adam7 passes: start and step of columns and rows.
        const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
        const int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            const int w = (width - x0[p] + dx[p] - 1) / dx[p], h = (height - y0[p] + dy[p] - 1) / dy[p];
            if (w > 0 && h > 0) rowsOf(w, h, p);
        }
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {uint8_t(s.depth), uint8_t(s.colour), 0, 0, uint8_t(s.interlaced ? 1 : 0)});
    chunk(out, "IHDR", ihdr);
    if (s.gamma) {
        std::vector<uint8_t> g;
        put32(g, 100000);  // a gamma of 1.0: the simplified reader converts such a file
        chunk(out, "gAMA", g);
    }
    if (s.palette) {
        std::vector<uint8_t> plte;
        for (int i = 0; i < 256; ++i) plte.insert(plte.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
        chunk(out, "PLTE", plte);
    }
    if (s.transparency) {
        std::vector<uint8_t> t;
        if (s.colour == 3)
            for (int i = 0; i < 100; ++i) t.push_back(uint8_t(i * 5));  // the first 100 entries
        else if (s.colour == 0)
            t = {0, uint8_t(s.depth == 8 ? 0x40 : 1)};  // one grey level is transparent
        else
            t = {0, 0x40, 0, 0x41, 0, 0x42};  // one colour is transparent
        chunk(out, "tRNS", t);
    }
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

TEST(SlicedDecode, EveryShippedPictureDecodesInSlicesToDecodeImagesPixels) {
    int pictures = 0, sliced = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LAKESHINE_ASSETS_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        const std::vector<uint8_t> bytes = readFile(entry.path());
        const auto whole = engine::decodeImage(bytes);
        ASSERT_TRUE(whole.has_value()) << entry.path();
        int calls = 0;
        const auto slices = decodeInSlices(bytes, &calls);
        ASSERT_TRUE(slices.has_value()) << entry.path();
        EXPECT_EQ(slices->width, whole->width) << entry.path();
        EXPECT_EQ(slices->height, whole->height) << entry.path();
        EXPECT_TRUE(slices->rgba == whole->rgba) << entry.path() << ": the pixels differ";
        ++pictures;
        if (calls > 1) ++sliced;
    }
    EXPECT_GT(pictures, 50);
    EXPECT_GT(sliced, pictures / 2) << "most pictures are tall enough to take several slices";
}

TEST(SlicedDecode, EveryKindOfPngGivesDecodeImagesPixels) {
    const PngKind kinds[] = {
        {"grey 1 bit", 0, 1},
        {"grey 2 bits", 0, 2},
        {"grey 4 bits", 0, 4},
        {"grey 8 bits", 0, 8},
        {"grey 8 bits, one level transparent", 0, 8, false, false, true},
        {"grey and alpha", 4, 8},
        {"RGB", 2, 8},
        {"RGB, one colour transparent", 2, 8, false, false, true},
        {"RGBA", 6, 8},
        {"palette 8 bits", 3, 8, false, true},
        {"palette 8 bits, transparency for part of it", 3, 8, false, true, true},
        {"palette 4 bits, transparency", 3, 4, false, true, true},
        {"palette 1 bit", 3, 1, false, true},
        // Read whole: 16 bits, interlaced, a gamma chunk.
        {"RGBA 16 bits", 6, 16},
        {"grey 16 bits", 0, 16},
        {"interlaced RGBA", 6, 8, true},
        {"RGBA with a gamma of 1.0", 6, 8, false, false, false, true},
    };
    for (const PngKind& s : kinds) {
        const std::vector<uint8_t> bytes = makePng(s, 37, 29);
        const auto whole = engine::decodeImage(bytes);
        ASSERT_TRUE(whole.has_value()) << s.name << ": the fixture is not a valid PNG";
        const auto slices = decodeInSlices(bytes);
        ASSERT_TRUE(slices.has_value()) << s.name;
        EXPECT_EQ(slices->width, 37) << s.name;
        EXPECT_EQ(slices->height, 29) << s.name;
        EXPECT_TRUE(slices->rgba == whole->rgba) << s.name << ": the pixels differ";
    }
}

TEST(SlicedDecode, DamagedFilesGiveNothingAsDecodeImageDoes) {
    std::vector<uint8_t> good = makePng({"RGBA", 6, 8}, 40, 40);
    std::vector<uint8_t> cutShort(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> badChecksum = good;
    badChecksum[good.size() - 20] ^= 0x5a;  // inside the compressed rows or their checksum
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"tests/data/truncated.png", restest::dataFile("truncated.png")},
        {"tests/data/garbage.png", restest::dataFile("garbage.png")},
        {"tests/data/truncated.jpg", restest::dataFile("truncated.jpg")},
        {"cut in half", cutShort},
        {"a damaged byte near the end", badChecksum},
        {"nothing", {}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::decodeImage(bytes).has_value());
        SlicedDecode d(bytes);
        int calls = 0;
        while (!d.run(SlicedDecode::Clock::now()) && calls < 1000) ++calls;
        EXPECT_TRUE(d.done());
        EXPECT_FALSE(d.take().has_value());
    }
}

// ---- the texture cache's waiting pictures ----

// A cache that makes textures from their headers alone, as the page's does, over an asset folder.
class HeaderOnlyCache : public restest::ResourceTest {
  protected:
    explicit HeaderOnlyCache(std::string root = LAKESHINE_TEST_DATA)
        : restest::ResourceTest(std::move(root)) {}
    void SetUp() override {
        restest::ResourceTest::SetUp();
        engine::TextureCache::instance().setRetainPixels(false);
    }
    void TearDown() override {
        engine::TextureCache::instance().setRetainPixels(true);
        restest::ResourceTest::TearDown();
    }
};

// Over the shipped pictures.
class DecodeAhead : public HeaderOnlyCache {
  protected:
    DecodeAhead() : HeaderOnlyCache(LAKESHINE_ASSETS_DIR) {}
    static std::vector<uint8_t> pixelsOfFile(const std::string& path) {
        return engine::decodeImage(*engine::Assets::read(path))->rgba;
    }
};

TEST_F(DecodeAhead, WaitingPicturesAreDecodedOnceAndHandedOverWithoutALateDecode) {
    auto& cache = engine::TextureCache::instance();
    const char* paths[] = {"image/background.png", "image/topui.png", "image/number_small.png"};
    std::vector<engine::Ptr<engine::Texture>> textures;  // as sprites hold them
    for (const char* p : paths) textures.emplace_back(cache.addImage(p));
    engine::AutoreleasePool::drain();
    const uint64_t late = cache.lateDecodeCount(), ahead = cache.aheadDecodeCount();
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    EXPECT_EQ(cache.aheadDecodeCount(), ahead + 3);
    struct Uploaded : engine::TextureBackendData {};
    for (size_t i = 0; i < textures.size(); ++i) {
        auto px = engine::decodeTexturePixels(*textures[i]);
        ASSERT_TRUE(px.has_value()) << paths[i];
        EXPECT_TRUE(*px == pixelsOfFile(paths[i])) << paths[i];
        if (i > 0) textures[i]->setBackendData(std::make_unique<Uploaded>());  // as a renderer does
    }
    EXPECT_EQ(cache.lateDecodeCount(), late) << "every picture was decoded ahead";
    // Handed over once: asked again (a renderer that lost its copy), the file is decoded again; and
    // a picture taken but never uploaded waits again.
    EXPECT_TRUE(engine::decodeTexturePixels(*textures[0]).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late + 1);
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    EXPECT_EQ(cache.aheadDecodeCount(), ahead + 4) << "uploaded pictures are not decoded again";
}

TEST_F(DecodeAhead, TheLargestComesFirstAndABegunPictureIsFinishedWhenNeeded) {
    auto& cache = engine::TextureCache::instance();
    engine::Ptr<engine::Texture> small(cache.addImage("image/number_small.png"));
    engine::Ptr<engine::Texture> large(cache.addImage("image/background.png"));  // 768 x 1136
    engine::AutoreleasePool::drain();
    const uint64_t late = cache.lateDecodeCount();
    // No time: nothing. Almost none: one slice of rows of the largest, which stays waiting.
    EXPECT_EQ(cache.decodePending(0.0), 2u);
    EXPECT_EQ(cache.decodePending(1e-9), 2u);
    auto px = engine::decodeTexturePixels(*large);
    ASSERT_TRUE(px.has_value());
    EXPECT_TRUE(*px == pixelsOfFile("image/background.png"));
    EXPECT_EQ(cache.lateDecodeCount(), late) << "the begun picture was finished, not decoded again";
    ASSERT_TRUE(engine::decodeTexturePixels(*small).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late + 1) << "the small one had not been started";
}

TEST_F(DecodeAhead, PicturesInUseComeFirstLargestFirstThenPreloadedOnesSmallestFirst) {
    auto& cache = engine::TextureCache::instance();
    // Preloaded: only the cache holds them.
    engine::Texture* large = cache.addImage("image/background.png");
    engine::Texture* small = cache.addImage("image/number_small.png");
    engine::Ptr<engine::Texture> shown(cache.addImage("image/topui.png"));
    engine::AutoreleasePool::drain();
    const uint64_t late = cache.lateDecodeCount();
    EXPECT_EQ(cache.decodePending(1e-9), 1u) << "the picture in use is begun, not the larger ones";
    ASSERT_TRUE(engine::decodeTexturePixels(*shown).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late);
    struct Uploaded : engine::TextureBackendData {};
    shown->setBackendData(std::make_unique<Uploaded>());
    // Only preloaded pictures left: none counts as waiting to be shown, the smallest is begun.
    EXPECT_EQ(cache.decodePending(1e-9), 0u);
    ASSERT_TRUE(engine::decodeTexturePixels(*small).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late);
    small->setBackendData(std::make_unique<Uploaded>());
    const uint64_t ahead = cache.aheadDecodeCount();
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    EXPECT_EQ(cache.aheadDecodeCount(), ahead + 1);
    ASSERT_TRUE(engine::decodeTexturePixels(*large).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late);
}

TEST_F(DecodeAhead, TexturesTheCacheDropsAreNotKeptAliveOrHandedStalePixels) {
    auto& cache = engine::TextureCache::instance();
    cache.addImage("image/topui.png");
    cache.addImage("image/background.png");
    engine::AutoreleasePool::drain();
    const uint64_t ahead = cache.aheadDecodeCount();
    cache.decodePending(60.0);
    EXPECT_EQ(cache.aheadDecodeCount(), ahead + 2);
    // Only the cache holds them: purging drops them although their pixels wait to be taken.
    cache.purgeCachedData();
    EXPECT_EQ(cache.count(), 0u);
    // Half a picture begun, then everything removed: the next texture of that file starts afresh.
    cache.addImage("image/background.png");
    cache.decodePending(1e-9);
    cache.removeAllTextures();
    engine::Ptr<engine::Texture> again(cache.addImage("image/background.png"));
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    auto px = engine::decodeTexturePixels(*again);
    ASSERT_TRUE(px.has_value());
    EXPECT_TRUE(*px == pixelsOfFile("image/background.png"));
}

TEST_F(DecodeAhead, NothingIsDecodedAheadWhenTheCacheKeepsPixelsOrForUploadedTextures) {
    auto& cache = engine::TextureCache::instance();
    cache.setRetainPixels(true);
    cache.addImage("image/topui.png");
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    cache.removeAllTextures();
    cache.setRetainPixels(false);
    engine::Texture* t = cache.addImage("image/topui.png");
    struct Uploaded : engine::TextureBackendData {};
    t->setBackendData(std::make_unique<Uploaded>());
    const uint64_t ahead = cache.aheadDecodeCount();
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    EXPECT_EQ(cache.aheadDecodeCount(), ahead);
}

// ---- the first screen's pictures, decoded on worker threads while a host sets up ----

const std::vector<std::string> kTitlePictures = {"image/login_bg.png", "image/login1.png",
                                                 "image/login2.png"};

// A draw takes a picture only once a worker has begun it (one not begun is decoded by the draw), and
// when the workers begin is the scheduler's choice: on one or two busy cores a draw made at once often
// comes first. The tests wait (at most 20 s) until the workers have decoded `count` pictures in all.
bool prefetchedInAll(uint64_t count) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::TextureCache::instance().prefetchDecodeCount() < count) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(DecodeAhead, PrefetchedPicturesAreTheFilesPixelsDecodedOnceAndTakenByTheirFirstDraw) {
    auto& cache = engine::TextureCache::instance();
    const uint64_t late = cache.lateDecodeCount(), decoded = cache.prefetchDecodeCount(),
                   taken = cache.prefetchTakenCount();
    cache.prefetch(kTitlePictures);
    std::vector<engine::Ptr<engine::Texture>> textures;
    for (const std::string& p : kTitlePictures) textures.emplace_back(cache.addImage(p));
    EXPECT_EQ(cache.decodeCount(), 0u) << "the textures are still made from their headers";
    ASSERT_TRUE(prefetchedInAll(decoded + 3));
    for (size_t i = 0; i < textures.size(); ++i) {
        ASSERT_NE(textures[i].get(), nullptr) << kTitlePictures[i];
        auto px = engine::decodeTexturePixels(*textures[i]);
        ASSERT_TRUE(px.has_value()) << kTitlePictures[i];
        EXPECT_TRUE(*px == pixelsOfFile(kTitlePictures[i])) << kTitlePictures[i];
    }
    EXPECT_EQ(cache.lateDecodeCount(), late) << "no picture was decoded again at its draw";
    EXPECT_EQ(cache.prefetchDecodeCount(), decoded + 3);
    EXPECT_EQ(cache.prefetchTakenCount(), taken + 3);
    // Handed over once: a renderer that asks again (it lost its copy) decodes the file.
    EXPECT_TRUE(engine::decodeTexturePixels(*textures[1]).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late + 1);
    cache.endPrefetch();
}

// Another screen came first, the scene changed, or the game quit before the first frame: ending the
// prefetch at once stops its workers mid-picture and keeps nothing; a later draw decodes as before.
TEST_F(DecodeAhead, APrefetchEndedBeforeItsPicturesAreDrawnLeavesThemToTheirDraw) {
    auto& cache = engine::TextureCache::instance();
    const uint64_t late = cache.lateDecodeCount(), taken = cache.prefetchTakenCount();
    cache.prefetch(kTitlePictures);
    {
        // A scene that took one picture and was replaced before drawing it.
        engine::Ptr<engine::Texture> early(cache.addImage("image/login1.png"));
        cache.removeAllTextures();
    }
    engine::AutoreleasePool::drain();
    cache.endPrefetch();
    cache.endPrefetch();  // twice, as the host's frame loop and its shut-down may
    for (const std::string& p : kTitlePictures) {
        engine::Ptr<engine::Texture> t(cache.addImage(p));
        auto px = engine::decodeTexturePixels(*t);
        ASSERT_TRUE(px.has_value()) << p;
        EXPECT_TRUE(*px == pixelsOfFile(p)) << p;
    }
    EXPECT_EQ(cache.lateDecodeCount(), late + 3);
    EXPECT_EQ(cache.prefetchTakenCount(), taken);

    // And one replaced by a second prefetch, which starts afresh.
    cache.removeAllTextures();
    const uint64_t decoded = cache.prefetchDecodeCount();
    cache.prefetch({"image/login_bg.png"});
    cache.prefetch({"image/login2.png"});
    ASSERT_TRUE(prefetchedInAll(decoded + 1));
    engine::Ptr<engine::Texture> bg(cache.addImage("image/login_bg.png"));
    engine::Ptr<engine::Texture> rays(cache.addImage("image/login2.png"));
    ASSERT_TRUE(engine::decodeTexturePixels(*rays).has_value());
    ASSERT_TRUE(engine::decodeTexturePixels(*bg).has_value());
    EXPECT_EQ(cache.prefetchTakenCount(), taken + 1);
    EXPECT_EQ(cache.lateDecodeCount(), late + 4);
}

TEST_F(DecodeAhead, NothingIsPrefetchedWhenTheCacheKeepsPixels) {
    auto& cache = engine::TextureCache::instance();
    cache.setRetainPixels(true);  // addImage decodes every picture itself
    const uint64_t decoded = cache.prefetchDecodeCount();
    cache.prefetch(kTitlePictures);
    cache.endPrefetch();
    EXPECT_EQ(cache.prefetchDecodeCount(), decoded);
}

// Over the test data's damaged files.
using DecodeAheadDamaged = HeaderOnlyCache;

TEST_F(DecodeAheadDamaged, APrefetchedPictureThatFailsIsReportedAtItsDrawAsWithoutAPrefetch) {
    auto& cache = engine::TextureCache::instance();
    const uint64_t taken = cache.prefetchTakenCount();
    cache.prefetch({"truncated.png", "missing.png", "rgba_4x3.png", "red_16x8.jpg"});
    engine::Texture* cut = cache.addImage("truncated.png");  // its header reads, its data is cut
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(restest::loadReports().empty()) << "a prefetch reports nothing";
    EXPECT_FALSE(engine::decodeTexturePixels(*cut).has_value());
    EXPECT_EQ(restest::loadReports().size(), 1u) << "reported when drawn";
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(restest::loadReports().size(), 2u);

    // A texture of a prefetched path whose size is not the file's (the file changed meanwhile).
    engine::Ptr<engine::Texture> resized(engine::Texture::createWithPixels("rgba_4x3.png", 8, 8, {}));
    EXPECT_FALSE(engine::decodeTexturePixels(*resized).has_value());
    ASSERT_EQ(restest::loadReports().size(), 3u);
    EXPECT_NE(restest::loadReports().back().find("changed size"), std::string::npos)
        << restest::loadReports().back();

    // JPEGs are decoded at their draw.
    const uint64_t late = cache.lateDecodeCount();
    engine::Texture* jpeg = cache.addImage("red_16x8.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(engine::decodeTexturePixels(*jpeg).has_value());
    EXPECT_EQ(cache.lateDecodeCount(), late + 1);
    EXPECT_EQ(cache.prefetchTakenCount(), taken)
        << "nothing taken: the PNG went to a texture of another size";
}

TEST_F(DecodeAheadDamaged, ADamagedPictureIsReportedOnceWhenDrawnNotWhenDecodedAhead) {
    auto& cache = engine::TextureCache::instance();
    engine::Texture* cut = cache.addImage("truncated.png");  // its header reads, its data is cut
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cache.decodePending(60.0), 0u);
    EXPECT_TRUE(restest::loadReports().empty()) << "decoding ahead reports nothing";
    EXPECT_FALSE(engine::decodeTexturePixels(*cut).has_value());
    EXPECT_EQ(restest::loadReports().size(), 1u);
    EXPECT_EQ(cache.decodePending(60.0), 0u) << "a picture that failed is not tried again ahead";
}

}  // namespace

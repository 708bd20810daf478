// Textures that keep only their size (headless runs): the size stays right, and a backend that needs
// the pixels gets the same ones by decoding the file again.
#include <gtest/gtest.h>

#include "engine/resources/texture_cache.h"
#include "resource_fixture.h"

namespace {

class TexturePixels : public restest::ResourceTest {
  protected:
    void TearDown() override {
        engine::TextureCache::instance().setRetainPixels(true);
        restest::ResourceTest::TearDown();
    }
};

TEST_F(TexturePixels, WithoutRetainingATextureKeepsItsSizeAndItsPixelsCanBeDecodedAgain) {
    auto& cache = engine::TextureCache::instance();
    engine::Texture* kept = cache.addImage("rgba_4x3.png");
    ASSERT_NE(kept, nullptr);
    const std::vector<uint8_t> original = kept->pixels();
    ASSERT_EQ(original.size(), 4u * 3u * 4u);
    cache.removeAllTextures();

    cache.setRetainPixels(false);
    engine::Texture* light = cache.addImage("rgba_4x3.png");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->width(), 4);
    EXPECT_EQ(light->height(), 3);
    EXPECT_TRUE(light->pixels().empty());
    auto again = engine::decodeTexturePixels(*light);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, original);
}

TEST_F(TexturePixels, NothingWhenTheFileIsGoneOrNoLongerMatches) {
    std::vector<uint8_t> px(2 * 2 * 4, 7);
    engine::Ptr<engine::Texture> own(engine::Texture::createWithPixels("no/such.png", 2, 2, px));
    auto same = engine::decodeTexturePixels(*own);
    ASSERT_TRUE(same.has_value());  // its own pixels come first
    EXPECT_EQ(*same, px);
    own->dropPixels();
    EXPECT_FALSE(engine::decodeTexturePixels(*own).has_value());  // no file to decode

    engine::Ptr<engine::Texture> wrongSize(engine::Texture::createWithPixels("rgba_4x3.png", 5, 5, {}));
    EXPECT_FALSE(engine::decodeTexturePixels(*wrongSize).has_value());
}

}  // namespace

/*
 * Keeps textures by asset path and supplies their pixels when needed. Normally addImage() reads
 * just the picture's size and makes a texture without pixels; decodeTexturePixels() obtains them
 * later, from work done ahead if there is any, otherwise by decoding the file. With retainPixels_
 * set, the picture is decoded at once and kept in the texture.
 */
#include "engine/resources/texture_cache.h"

#include <vector>

#include "engine/resources/assets.h"
#include "engine/resources/image_decoder.h"
#include "engine/resources/image_header.h"
#include "engine/resources/load_report.h"
#include "engine/resources/particle_system.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
    Assets::record("image", path);
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    // A failed path is neither read nor reported again until one of the remove methods forgets it;
    // purgeCachedData() leaves it in place.
    if (failed_.count(path)) return nullptr;

    auto bytes = Assets::read(path);
    Texture* texture = nullptr;
    if (bytes && !retainPixels_) {
        // The size is all a texture needs until a backend draws it; the backend decodes it then.
        ++headerReads_;
        if (auto size = readImageSize(*bytes))
            texture = Texture::createWithPixels(path, size->width, size->height, {});
    } else if (bytes) {
        ++decodes_;
        if (auto image = decodeImage(*bytes))
            texture = Texture::createWithPixels(path, image->width, image->height, std::move(image->rgba));
    }
    if (!texture) {
        failed_[path] = true;
        const std::string headerProblem = bytes ? imageHeaderProblem(*bytes) : "";
        reportUnloadable("image", path,
                         !bytes                   ? Assets::whyUnreadable(path)
                         : !headerProblem.empty() ? headerProblem
                                                  : "the picture data is damaged");
        return nullptr;
    }
    textures_[path] = texture;
    return texture;
}

std::optional<std::vector<uint8_t>> decodeTexturePixels(const Texture& texture) {
    const size_t want = size_t(texture.width()) * size_t(texture.height()) * 4;
    if (want == 0) return std::nullopt;
    if (texture.pixels().size() == want) return texture.pixels();
    TextureCache& cache = TextureCache::instance();
    if (auto early = cache.takePrefetched(texture)) return early;
    // Asked last before a full decode, because a miss here is counted as a late decode.
    if (auto ahead = cache.takeDecodedAhead(texture)) return ahead;
    auto bytes = Assets::read(texture.path());
    if (!bytes) {
        reportUnloadable("image", texture.path(), Assets::whyUnreadable(texture.path()));
        return std::nullopt;
    }
    auto image = decodeImage(*bytes);
    // The texture's size was fixed when it was made, so if a 64x64 texture's file now decodes to
    // 128x64, the result is refused instead of returning a buffer of the wrong length.
    if (!image || image->width != texture.width() || image->height != texture.height() ||
        image->rgba.size() != want) {
        // A texture made from the header alone meets damaged data only here, when first drawn.
        const std::string headerProblem = imageHeaderProblem(*bytes);
        reportUnloadable("image", texture.path(),
                         !headerProblem.empty() ? headerProblem
                         : image                ? "the picture changed size since it was first read"
                                                : "the picture data is damaged");
        return std::nullopt;
    }
    // The buffer is a member of image, so without the move it would be copied.
    return std::move(image->rgba);
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    // Only the cache's references go: a texture held elsewhere lives on, and the next addImage()
    // for its path makes a separate one.
    textures_.clear();
    failed_.clear();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    textures_.erase(path);
    failed_.erase(path);
}

void TextureCache::purgeCachedData() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One reference means the cache is the only holder (no sprite, frame or pending release).
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
    ParticleSystem::purgeConfigCache();
}

}  // namespace engine

// Decodes each image file once and hands out the same texture by path. Removing textures drops only
// the cache's references: a sprite keeps the texture it draws alive.
#pragma once

#include <map>
#include <string>

#include "engine/core/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();
    /// The texture of the asset at path, decoded on first use; null when missing or undecodable
    /// (that outcome is remembered until removeAllTextures, so a bad file is not read every frame).
    Texture* addImage(const std::string& path);
    /// Cached texture or null, without loading.
    Texture* getTextureForKey(const std::string& path) const;
    void removeAllTextures();
    void removeTextureForKey(const std::string& path);
    /// Drops cached data nobody uses: textures only the cache holds, parsed particle files.
    void purgeCachedData();
    size_t count() const { return textures_.size(); }
    /// Number of decodes performed since start (tests: a file is decoded once).
    uint64_t decodeCount() const { return decodes_; }

private:
    std::map<std::string, Ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
    uint64_t decodes_ = 0;
};

}  // namespace engine

// Decodes each image file once and hands out the same texture by path. Removing textures drops only
// the cache's references: a sprite keeps the texture it draws alive.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/texture.h"

namespace engine {

/// The RGBA8 pixels of a texture: its own when it kept them, else its file decoded again (nothing
/// when neither is there or the size no longer matches).
std::optional<std::vector<uint8_t>> decodeTexturePixels(const Texture& texture);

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
    /// With false, new textures keep only their size, not their decoded pixels: for runs whose
    /// renderer never samples them (headless on the null renderer). A backend that needs the pixels
    /// later decodes the texture's file again (see decodeTexturePixels).
    void setRetainPixels(bool retain) { retainPixels_ = retain; }
    bool retainsPixels() const { return retainPixels_; }

  private:
    std::map<std::string, Ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
    uint64_t decodes_ = 0;
    bool retainPixels_ = true;
};

}  // namespace engine

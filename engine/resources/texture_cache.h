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
    /// Number of textures made from a file's header alone (see setRetainPixels).
    uint64_t headerReadCount() const { return headerReads_; }
    /// With false, new textures are made from the file's header alone (its size; nothing is decoded):
    /// for runs whose renderer never samples them (headless on the null renderer), and for renderers
    /// that decode a texture when it is first drawn (see decodeTexturePixels), so a picture no frame
    /// draws is never decoded. A file whose header reads but whose data is damaged then gives a
    /// texture that draws nothing, instead of no texture.
    void setRetainPixels(bool retain) { retainPixels_ = retain; }
    bool retainsPixels() const { return retainPixels_; }

  private:
    std::map<std::string, Ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
    uint64_t decodes_ = 0, headerReads_ = 0;
    bool retainPixels_ = true;
};

}  // namespace engine

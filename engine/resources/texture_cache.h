// Decodes each image file once and hands out the same texture by path. Removing textures drops only
// the cache's references: a sprite keeps the texture it draws alive.
#pragma once

#include <atomic>
#include <map>
#include <memory>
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

    // Decoding ahead of use, for hosts with idle time at the end of a frame and no thread to decode
    // on (the browser page); nothing else changes what is read or loaded when. A host that calls it
    // also decodes preloaded pictures no frame has drawn yet (within the 32 MiB held).
    /// Without retained pixels: decodes pictures that wait in the cache undecoded (made from their
    /// header and not yet taken by a backend) for about `seconds`: first those something besides the
    /// cache holds (a sprite or a frame: a frame may draw them soon), largest first, then those only
    /// preloaded, smallest first. A large PNG is decoded a slice of rows at a time and carried on
    /// by the next call. The pixels are held here (at most 32 MiB of them) until a backend asks
    /// through decodeTexturePixels, which also finishes a picture begun here instead of starting
    /// again. A picture that fails here is left to decodeTexturePixels, which reports it when it is
    /// drawn. Returns how many pictures something besides the cache holds are still waiting (those
    /// that fit beside the held ones).
    size_t decodePending(double seconds);
    /// Pictures decodeTexturePixels had to decode from their file, and pictures decoded ahead.
    uint64_t lateDecodeCount() const;
    uint64_t aheadDecodeCount() const;

    struct Ahead;  // the state of decoding ahead, defined beside decodePending

    // Decoding the first screen's pictures while the host is still setting up (window, store,
    // sound), for a host that knows what its first frame draws.
    /// Without retained pixels: starts decoding these asset paths on worker threads (up to four)
    /// before anything has asked for them; addImage still makes their textures from the header.
    /// The first draw of a texture of the same path and size takes the pixels through
    /// decodeTexturePixels, waiting for its worker when the picture is not done yet, so the draw
    /// only uploads and the picture is decoded once. A picture that fails here is decoded and
    /// reported at its draw as before. JPEGs (their decoder is not thread-safe) are left to the
    /// draw; without threads (the browser) nothing starts. A second call ends the first.
    void prefetch(const std::vector<std::string>& paths);
    /// Ends the prefetch: a worker still decoding gives up within a few rows, the workers are
    /// joined and pixels no draw has taken are freed. Not while a frame is being drawn (its
    /// decoding threads may be waiting for a worker); any time else, also with no prefetch.
    void endPrefetch();
    /// Pictures prefetches have decoded since start, and those draws took from them.
    uint64_t prefetchDecodeCount() const;
    uint64_t prefetchTakenCount() const;
    struct Prefetch;  // defined beside prefetch

    TextureCache();
    ~TextureCache();

  private:
    /// The prefetched pixels of this texture's path when they have its size (waiting for them when
    /// their worker is still decoding); else nothing, and the caller decodes the file itself.
    std::optional<std::vector<uint8_t>> takePrefetched(const Texture& texture);
    std::unique_ptr<Prefetch> prefetch_;
    std::atomic<uint64_t> prefetchDecodes_ = 0, prefetchTaken_ = 0;

    friend std::optional<std::vector<uint8_t>> decodeTexturePixels(const Texture& texture);
    /// The pixels decoded ahead for this texture (finishing a decode begun for it); else nothing,
    /// counted as a late decode.
    std::optional<std::vector<uint8_t>> takeDecodedAhead(const Texture& texture);
    std::shared_ptr<Ahead> ahead_;
    // A renderer may call decodeTexturePixels from its decoding threads.
    std::atomic<uint64_t> lateDecodes_ = 0;

    std::map<std::string, Ptr<Texture>> textures_;
    std::map<std::string, bool> failed_;
    uint64_t decodes_ = 0, headerReads_ = 0;
    bool retainPixels_ = true;
};

}  // namespace engine

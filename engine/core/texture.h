// A decoded image: RGBA pixels plus whatever the drawing backend uploads from them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace engine {

/// Backend-owned data attached to a texture (an uploaded GPU/SDL texture); freed with the texture.
struct TextureBackendData {
    virtual ~TextureBackendData() = default;
};

class Texture : public RefCounted {
  public:
    /// Wraps decoded pixels (RGBA8, rows top to bottom). `path` is the asset path it came from.
    static Texture* createWithPixels(std::string path, int width, int height, std::vector<uint8_t> rgba);

    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    /// RGBA8 pixels, rows top to bottom; empty once a backend has uploaded and dropped them.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void dropPixels() { std::vector<uint8_t>().swap(pixels_); }

    TextureBackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<TextureBackendData> d) { backend_ = std::move(d); }

  private:
    std::string path_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::unique_ptr<TextureBackendData> backend_;
};

}  // namespace engine

// Software renderer: SDL's scaled copy stretches the whole cell (a bilinear pass into a fresh
// surface) every time it is drawn. A large cell drawn at the same size frame after frame is kept
// stretched instead, with the bands of it that hold ink, and each frame copies only those bands
// unscaled: the same pixels for a fraction of the work.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

/// Rectangles, in bands of rows, that together cover every pixel of the w x h RGBA32 pixels whose
/// alpha is not zero (pitch in bytes). Nothing else needs copying where a pixel of alpha zero
/// leaves what is below unchanged.
std::vector<SDL_Rect> inkBands(const uint8_t* rgba, int pitch, int w, int h);

class StretchCache {
  public:
    struct Entry {
        SDL_Rect src{};                  // the cell, texels of the source texture
        int w = 0, h = 0;                // the size it is drawn at, whole pixels
        SDL_Texture* texture = nullptr;  // the cell stretched to w x h; null when w x h is its own size
        std::vector<SDL_Rect> bands;     // what holds ink, pixels of the stretched cell
        bool ready = false;
        bool failed = false;  // could not be made: SDL draws it
        uint64_t used = 0;    // the frame it was last asked for
    };
    StretchCache() = default;
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;
    /// Frees the stretched textures; pass false once their renderer is gone (it freed them).
    void clear(bool rendererAlive);
    /// Frees what was not asked for in the given frame.
    void dropUnused(uint64_t frame);
    bool empty() const { return entries_.empty(); }

    /// The cell src of source (a streaming texture of RGBA32 texels) drawn at w x h in this frame:
    /// kept when the same was drawn in the frame before, so a size that changes every frame (a
    /// zoom) is left to SDL. Null when not kept (yet) or when it cannot be made.
    const Entry* find(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& src, int w, int h,
                      uint64_t frame);

  private:
    bool make(SDL_Renderer* renderer, SDL_Texture* source, Entry& e);
    std::vector<Entry> entries_;
};

}  // namespace engine

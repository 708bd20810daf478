// Draws one textured quad into 32-bit pixels on the CPU: bilinear sampling clamped to the quad's cell,
// straight-alpha blending (normal or additive) with a tint. The software renderer uses it for quads
// turned by an angle that is not a quarter turn, where SDL's rotated copy would rotate a scaled copy
// of the whole cell every frame.
#pragma once

#include <cstdint>

#include "engine/core/types.h"

namespace engine {

struct RasterTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes per row
    int width = 0, height = 0;
    int rShift = 0, gShift = 8, bShift = 16, aShift = 24;
    bool hasAlpha = true;  // false: the fourth byte is padding and is left as it is
};

struct RasterSource {
    const uint8_t* rgba = nullptr;  // straight RGBA8, rows top to bottom
    int width = 0, height = 0;
    int cellX = 0, cellY = 0, cellW = 0, cellH = 0;  // the pixels sampling may read (the cell as stored)
};

struct RasterClip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 excluded
};

/// Fills the pixels whose centres lie inside the convex quad `corners` (pixels, in order around it),
/// sampling the source where the corresponding `texels` (texture pixels) say; the mapping between
/// them is affine. Returns the number of pixels written.
long rasterQuad(const RasterTarget& target, const RasterClip& clip, const Vec2 corners[4],
                const Vec2 texels[4], const RasterSource& source, Color4B tint, bool additive);
/// The same, one channel at a time without vector instructions: rasterQuad writes exactly these
/// pixels (the reference it is tested against, and what it does where vectors are not available).
long rasterQuadPlain(const RasterTarget& target, const RasterClip& clip, const Vec2 corners[4],
                     const Vec2 texels[4], const RasterSource& source, Color4B tint, bool additive);

}  // namespace engine

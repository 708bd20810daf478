#include "engine/render/quad_raster.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

inline uint32_t div255(uint32_t v) {
    // Exact rounding of v / 255 for v up to 255 * 255.
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

}  // namespace

long rasterQuad(const RasterTarget& target, const RasterClip& clip, const Vec2 corners[4],
                const Vec2 texels[4], const RasterSource& src, Color4B tint, bool additive) {
    if (!target.pixels || !src.rgba || src.cellW <= 0 || src.cellH <= 0) return 0;
    // Pixel to texel: T(p) = texels[0] + M (p - corners[0]), from the edges at corner 0.
    const Vec2 e1{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    const Vec2 e2{corners[3].x - corners[0].x, corners[3].y - corners[0].y};
    const Vec2 f1{texels[1].x - texels[0].x, texels[1].y - texels[0].y};
    const Vec2 f2{texels[3].x - texels[0].x, texels[3].y - texels[0].y};
    const double det = double(e1.x) * e2.y - double(e2.x) * e1.y;
    if (!(std::fabs(det) > 1e-9)) return 0;
    const double i00 = e2.y / det, i01 = -e2.x / det, i10 = -e1.y / det, i11 = e1.x / det;
    const double m00 = f1.x * i00 + f2.x * i10, m01 = f1.x * i01 + f2.x * i11;
    const double m10 = f1.y * i00 + f2.y * i10, m11 = f1.y * i01 + f2.y * i11;

    double minY = corners[0].y, maxY = corners[0].y;
    for (int k = 1; k < 4; ++k)
        minY = std::min(minY, double(corners[k].y)), maxY = std::max(maxY, double(corners[k].y));
    const int yBegin = std::max(clip.y0, std::max(0, int(std::ceil(minY - 0.5))));
    const int yEnd = std::min({clip.y1, target.height, int(std::ceil(maxY - 0.5))});
    const int clipX0 = std::max(clip.x0, 0), clipX1 = std::min(clip.x1, target.width);
    const int lastX = src.cellX + src.cellW - 1, lastY = src.cellY + src.cellH - 1;
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    long written = 0;
    for (int y = yBegin; y < yEnd; ++y) {
        // Where the row through the pixel centres crosses the quad.
        const double yc = y + 0.5;
        double xl = 1e30, xr = -1e30;
        for (int k = 0; k < 4; ++k) {
            const Vec2& a = corners[k];
            const Vec2& b = corners[(k + 1) % 4];
            if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc)) {
                const double x = a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
                xl = std::min(xl, x), xr = std::max(xr, x);
            }
        }
        if (!(xr > xl)) continue;
        const int xBegin = std::max(clipX0, int(std::ceil(xl - 0.5)));
        const int xEnd = std::min(clipX1, int(std::ceil(xr - 0.5)));
        if (xEnd <= xBegin) continue;
        uint8_t* row = target.pixels + size_t(y) * size_t(target.pitch);
        // Texel coordinates of the first centre, measured from texel centres, in 16.16 fixed point;
        // one step per pixel.
        const double px = xBegin + 0.5 - corners[0].x, py = yc - corners[0].y;
        const double s0 = texels[0].x + m00 * px + m01 * py - 0.5;
        const double t0 = texels[0].y + m10 * px + m11 * py - 0.5;
        const double sLast = s0 + m00 * (xEnd - 1 - xBegin), tLast = t0 + m10 * (xEnd - 1 - xBegin);
        // Rows whose every sample has all four texels inside the cell need no clamping. The margin
        // covers the fixed-point steps' rounding over a row (under 1/100 texel for 1000 pixels).
        constexpr double kMargin = 1.0 / 64;
        const bool inside =
            std::min(s0, sLast) >= src.cellX + kMargin && std::max(s0, sLast) < lastX - kMargin &&
            std::min(t0, tLast) >= src.cellY + kMargin && std::max(t0, tLast) < lastY - kMargin;
        int64_t s = int64_t(std::llround(s0 * 65536.0)), t = int64_t(std::llround(t0 * 65536.0));
        const int64_t ds = int64_t(std::llround(m00 * 65536.0)), dt = int64_t(std::llround(m10 * 65536.0));
        for (int x = xBegin; x < xEnd; ++x, s += ds, t += dt) {
            int x0 = int(s >> 16), y0 = int(t >> 16);
            const uint32_t wx = uint32_t((s >> 8) & 0xff), wy = uint32_t((t >> 8) & 0xff);
            int x1 = x0 + 1, y1 = y0 + 1;
            if (!inside) {
                x0 = std::clamp(x0, src.cellX, lastX), x1 = std::clamp(x1, src.cellX, lastX);
                y0 = std::clamp(y0, src.cellY, lastY), y1 = std::clamp(y1, src.cellY, lastY);
            }
            const uint8_t* r0 = src.rgba + size_t(y0) * size_t(src.width) * 4;
            const uint8_t* r1 = src.rgba + size_t(y1) * size_t(src.width) * 4;
            const uint8_t* p00 = r0 + size_t(x0) * 4;
            const uint8_t* p10 = r0 + size_t(x1) * 4;
            const uint8_t* p01 = r1 + size_t(x0) * 4;
            const uint8_t* p11 = r1 + size_t(x1) * 4;
            if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;  // nothing but transparent texels
            const uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy,
                           w11 = wx * wy;
            uint32_t c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11 + 32768) >> 16;
            const uint32_t a = div255(c[3] * ta);
            if (a == 0) continue;
            const uint32_t r = div255(c[0] * tr), g = div255(c[1] * tg), b = div255(c[2] * tb);
            uint32_t* d = reinterpret_cast<uint32_t*>(row) + x;
            const uint32_t v = *d;
            const uint32_t dr = (v >> target.rShift) & 0xff, dg = (v >> target.gShift) & 0xff,
                           db = (v >> target.bShift) & 0xff;
            const uint32_t colourBits =
                (0xffu << target.rShift) | (0xffu << target.gShift) | (0xffu << target.bShift);
            uint32_t nr, ng, nb, out;
            if (additive) {
                nr = std::min(255u, dr + div255(r * a));
                ng = std::min(255u, dg + div255(g * a));
                nb = std::min(255u, db + div255(b * a));
                out = v & ~colourBits;
            } else {
                const uint32_t ia = 255 - a;
                nr = div255(r * a + dr * ia);
                ng = div255(g * a + dg * ia);
                nb = div255(b * a + db * ia);
                if (target.hasAlpha) {
                    const uint32_t da = (v >> target.aShift) & 0xff;
                    out = (a + div255(da * ia)) << target.aShift;
                } else {
                    out = v & ~colourBits;
                }
            }
            *d = out | nr << target.rShift | ng << target.gShift | nb << target.bShift;
            ++written;
        }
    }
    return written;
}

}  // namespace engine

#include "engine/render/quad_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

inline uint32_t div255(uint32_t v) {
    // Exact rounding of v / 255 for v up to 255 * 255.
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

}  // namespace

namespace {

#if defined(__SSE2__)
// The same arithmetic as the plain loop of fillQuad, four channels at a time: bilinear weights
// applied row by row (the sum of the four weighted texels is the same integer either way), tint,
// then blend, each product kept within 16 bits where the plain loop's fits them. For targets whose
// red, green and blue bytes sit in RGBA or BGRA order with alpha (or padding) last.
struct VectorPixels {
    bool usable = false;
    bool swapRB = false;  // BGRA in memory: red and blue swap places
    __m128i tint;         // r, g, b, a tint in the target's order, 16-bit lanes
    VectorPixels(const RasterTarget& t, Color4B c) {
        const bool rgba = t.rShift == 0 && t.bShift == 16, bgra = t.rShift == 16 && t.bShift == 0;
        usable = t.gShift == 8 && (rgba || bgra) && (!t.hasAlpha || t.aShift == 24);
        swapRB = bgra;
        tint = bgra ? _mm_setr_epi16(c.b, c.g, c.r, c.a, 0, 0, 0, 0)
                    : _mm_setr_epi16(c.r, c.g, c.b, c.a, 0, 0, 0, 0);
    }
};

inline __m128i div255x16(__m128i v) {
    const __m128i r = _mm_add_epi16(v, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(r, _mm_srli_epi16(r, 8)), 8);
}

// Blends one sample into *d; false when its alpha after the tint is zero (nothing written).
inline bool blendVector(const VectorPixels& vp, const uint8_t* p00, const uint8_t* p10, const uint8_t* p01,
                        const uint8_t* p11, uint32_t wx, uint32_t wy, uint32_t* d, bool additive,
                        bool hasAlpha) {
    const __m128i zero = _mm_setzero_si128();
    auto texel = [](const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(int(v));
    };
    // Rows: [p00 | p10] and [p01 | p11], 16-bit channels.
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(texel(p00), texel(p10)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(texel(p01), texel(p11)), zero);
    const __m128i wxv = _mm_setr_epi16(short(256 - wx), short(256 - wx), short(256 - wx), short(256 - wx),
                                       short(wx), short(wx), short(wx), short(wx));
    // Across: at most 255 * 256, within 16 bits.
    __m128i t = _mm_mullo_epi16(top, wxv), b = _mm_mullo_epi16(bottom, wxv);
    t = _mm_add_epi16(t, _mm_srli_si128(t, 8));
    b = _mm_add_epi16(b, _mm_srli_si128(b, 8));
    // Down: 32-bit products, then (sum + 32768) >> 16.
    const __m128i both = _mm_unpacklo_epi64(t, b);
    const __m128i wyv = _mm_setr_epi16(short(256 - wy), short(256 - wy), short(256 - wy), short(256 - wy),
                                       short(wy), short(wy), short(wy), short(wy));
    const __m128i lo = _mm_mullo_epi16(both, wyv), hi = _mm_mulhi_epu16(both, wyv);
    __m128i sum = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi));
    sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
    __m128i c = _mm_packs_epi32(sum, zero);  // r, g, b, a of the sample, 16-bit lanes
    if (vp.swapRB) c = _mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 0, 1, 2));
    c = div255x16(_mm_mullo_epi16(c, vp.tint));  // tinted: colour lanes, then alpha
    const int a = _mm_extract_epi16(c, 3);
    if (a == 0) return false;
    const uint32_t v = *d;
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), zero);
    const __m128i av = _mm_set1_epi16(short(a));
    uint32_t out;
    if (additive) {
        const __m128i add = div255x16(_mm_mullo_epi16(c, av));
        out = uint32_t(
            _mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(dst, zero), _mm_packus_epi16(add, zero))));
        out = (out & 0x00ffffffu) | (v & 0xff000000u);  // the fourth byte is left as it was
    } else {
        // Colour: (s a + d (255 - a)) / 255. Alpha: a + da (255 - a) / 255, which is the same sum with
        // 255 in place of the source's alpha.
        const __m128i s = _mm_insert_epi16(c, 255, 3);
        const __m128i mixed =
            _mm_add_epi16(_mm_mullo_epi16(s, av), _mm_mullo_epi16(dst, _mm_set1_epi16(short(255 - a))));
        out = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(div255x16(mixed), zero)));
        if (!hasAlpha) out = (out & 0x00ffffffu) | (v & 0xff000000u);
    }
    *d = out;
    return true;
}
#endif

// One sample blended into *d, one channel at a time; false when its alpha after the tint is zero
// (nothing written).
inline bool blendPlain(const RasterTarget& target, const uint8_t* p00, const uint8_t* p10, const uint8_t* p01,
                       const uint8_t* p11, uint32_t wx, uint32_t wy, uint32_t* d, Color4B tint,
                       bool additive) {
    const uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
    uint32_t c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11 + 32768) >> 16;
    const uint32_t a = div255(c[3] * tint.a);
    if (a == 0) return false;
    const uint32_t r = div255(c[0] * tint.r), g = div255(c[1] * tint.g), b = div255(c[2] * tint.b);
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
    return true;
}

int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [k0, k1) to the k for which lo <= v0 + dv k < hi (16.16 fixed point texel coordinates: the
// first texel inside the cell, and the last one, whose right or lower neighbour is still inside).
void unclampedRun(int& k0, int& k1, int64_t v0, int64_t dv, int64_t lo, int64_t hi) {
    int64_t from, to;  // k from <= k < to
    if (dv == 0) {
        from = 0, to = lo <= v0 && v0 < hi ? INT32_MAX : 0;
    } else if (dv > 0) {
        from = -floorDiv(v0 - lo, dv);  // ceil((lo - v0) / dv)
        to = -floorDiv(v0 - hi, dv);    // ceil((hi - v0) / dv)
    } else {
        from = floorDiv(v0 - hi, -dv) + 1;  // v0 + dv k < hi
        to = floorDiv(v0 - lo, -dv) + 1;    // v0 + dv k >= lo
    }
    k0 = int(std::clamp<int64_t>(std::max<int64_t>(k0, from), INT32_MIN, INT32_MAX));
    k1 = int(std::clamp<int64_t>(std::min<int64_t>(k1, to), INT32_MIN, INT32_MAX));
}

long fillQuad(const RasterTarget& target, const RasterClip& clip, const Vec2 corners[4], const Vec2 texels[4],
              const RasterSource& src, Color4B tint, bool additive, bool vector) {
#if defined(__SSE2__)
    const VectorPixels vp(target, tint);
    vector = vector && vp.usable;
#else
    (void)vector;  // no vector instructions here: every pixel takes the plain path
#endif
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
        const int64_t sFirst = int64_t(std::llround(s0 * 65536.0)),
                      tFirst = int64_t(std::llround(t0 * 65536.0));
        const int64_t ds = int64_t(std::llround(m00 * 65536.0)), dt = int64_t(std::llround(m10 * 65536.0));
        // The pixels k = 0 .. n - 1 of the row whose four texels all lie inside the cell form one run
        // [k0, k1): there the clamps below would change nothing, so they are left out.
        const int n = xEnd - xBegin;
        int k0 = 0, k1 = n;
        unclampedRun(k0, k1, sFirst, ds, int64_t(src.cellX) * 65536, int64_t(lastX) * 65536);
        unclampedRun(k0, k1, tFirst, dt, int64_t(src.cellY) * 65536, int64_t(lastY) * 65536);
        k0 = std::min(k0, n);
        k1 = std::clamp(k1, k0, n);
        auto pixels = [&]<bool Clamp>(int kBegin, int kEnd) {
            int64_t s = sFirst + ds * kBegin, t = tFirst + dt * kBegin;
            for (int x = xBegin + kBegin; x < xBegin + kEnd; ++x, s += ds, t += dt) {
                int x0 = int(s >> 16), y0 = int(t >> 16);
                const uint32_t wx = uint32_t((s >> 8) & 0xff), wy = uint32_t((t >> 8) & 0xff);
                int x1 = x0 + 1, y1 = y0 + 1;
                if constexpr (Clamp) {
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
                uint32_t* d = reinterpret_cast<uint32_t*>(row) + x;
#if defined(__SSE2__)
                if (vector) {
                    written += blendVector(vp, p00, p10, p01, p11, wx, wy, d, additive, target.hasAlpha);
                    continue;
                }
#endif
                written += blendPlain(target, p00, p10, p01, p11, wx, wy, d, tint, additive);
            }
        };
        pixels.template operator()<true>(0, k0);
        pixels.template operator()<false>(k0, k1);
        pixels.template operator()<true>(k1, n);
    }
    return written;
}

}  // namespace

long rasterQuad(const RasterTarget& target, const RasterClip& clip, const Vec2 corners[4],
                const Vec2 texels[4], const RasterSource& source, Color4B tint, bool additive) {
    return fillQuad(target, clip, corners, texels, source, tint, additive, true);
}

long rasterQuadPlain(const RasterTarget& target, const RasterClip& clip, const Vec2 corners[4],
                     const Vec2 texels[4], const RasterSource& source, Color4B tint, bool additive) {
    return fillQuad(target, clip, corners, texels, source, tint, additive, false);
}

}  // namespace engine

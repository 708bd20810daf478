/*
 * Finishes a painted sheet so that a filtered read just past a cell's edge does not show a
 * neighbour. It builds a map of which cell owns each pixel, then walks the border of every cell: a
 * border facing free space has its colour copied outwards, and a border pixel facing another cell
 * is noted for clearing. Copies read a snapshot of the painted pixels and clearing comes last, so
 * a corner pixel that gets cleared can still lend its colour to a gutter.
 */
#include "gutter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace art {

namespace {

constexpr int kFree = -1;    // no cell uses the pixel
constexpr int kShared = -2;  // several cells, or a holder: nothing is changed there
constexpr int kGutter = 2;   // pixels of repeated edge beyond a cell

struct Span {
    int x0, y0, x1, y1;  // half-open
};

}  // namespace

void separateCells(cairo_surface_t* surface, const assetinv::Image& image) {
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Row length in pixels, which may exceed w: px and painted are indexed by stride, owner and
    // clear by w.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    cairo_surface_flush(surface);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<int> owner(size_t(w) * h, kFree);
    std::vector<Span> spans;
    auto mark = [&](const Span& s, int id) {
        for (int y = std::max(0, s.y0); y < std::min(h, s.y1); ++y)
            for (int x = std::max(0, s.x0); x < std::min(w, s.x1); ++x) {
                int& o = owner[size_t(y) * w + x];
                // The first cell to claim a pixel gets it; a second claim makes it shared for
                // good, whatever comes later.
                o = o == kFree ? id : kShared;
            }
    };
    for (size_t i = 0; i < image.cells.size(); ++i) {
        const assetinv::Cell& c = image.cells[i];
        Span s{c.x, c.y, c.x + c.spanW(), c.y + c.spanH()};
        spans.push_back(s);
        bool holder = c.art == assetinv::Art::Holder;
        mark(s, holder ? kShared : int(i));
        // The ray is drawn upright too, so that rectangle is shared; only the lying part outside
        // it keeps the cell's id.
        if (c.rotated) mark({c.x, c.y, c.x + c.w, c.y + c.h}, kShared);
    }
    auto at = [&](int x, int y) -> uint32_t& { return px[size_t(y) * stride + x]; };
    std::vector<uint8_t> clear(size_t(w) * h, 0);
    // Gutters first, from the pixels as painted; then the seams are cleared.
    std::vector<uint32_t> painted(px, px + size_t(h) * stride);
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        const int id = int(i);
        auto own = [&](int x, int y) { return owner[size_t(y) * w + x] == id; };
        auto nearOther = [&](int gx, int gy, int self) {
            for (int y = std::max(0, gy - 1); y <= std::min(h - 1, gy + 1); ++y)
                for (int x = std::max(0, gx - 1); x <= std::min(w - 1, gx + 1); ++x) {
                    int o = owner[size_t(y) * w + x];
                    if (o != kFree && o != self) return true;
                }
            return false;
        };
        // Each edge pixel of the cell and the direction out of it.
        auto edge = [&](int x, int y, int dx, int dy) {
            if (x < 0 || y < 0 || x >= w || y >= h || !own(x, y)) return;
            int ox = x + dx, oy = y + dy;
            if (ox < 0 || oy < 0 || ox >= w || oy >= h) return;
            int o = owner[size_t(oy) * w + ox];
            if (o == kFree) {
                // With two free pixels between cells, each cell fills the one next to it. With
                // one, neither does, and with three the middle one keeps the colour of the later
                // cell.
                for (int k = 1; k <= kGutter; ++k) {
                    int gx = x + dx * k, gy = y + dy * k;
                    if (gx < 0 || gy < 0 || gx >= w || gy >= h || owner[size_t(gy) * w + gx] != kFree) break;
                    // Another cell reads the free pixels next to its own edge: those stay empty.
                    if (nearOther(gx, gy, id)) break;
                    at(gx, gy) = painted[size_t(y) * stride + x];
                }
            } else if (o != id && o != kShared) {
                // Only this side is noted; the neighbour's own pass notes the facing pixel.
                clear[size_t(y) * w + x] = 1;
            }
        };
        for (int x = s.x0; x < s.x1; ++x) {
            edge(x, s.y0, 0, -1);
            edge(x, s.y1 - 1, 0, 1);
        }
        for (int y = s.y0; y < s.y1; ++y) {
            edge(s.x0, y, -1, 0);
            edge(s.x1 - 1, y, 1, 0);
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (clear[size_t(y) * w + x]) at(x, y) = 0;
    cairo_surface_mark_dirty(surface);
}

}  // namespace art

#include "encode.h"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace art {
namespace {

// Straight (not premultiplied) RGBA bytes, rounded as cairo's own PNG writer rounds them, so a
// full-colour file holds the same pixels as before.
std::vector<unsigned char> straightRgba(cairo_surface_t* s, int w, int h) {
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        unsigned char* o = out.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            o[0] = (((p >> 16) & 0xff) * 255 + a / 2) / a;
            o[1] = (((p >> 8) & 0xff) * 255 + a / 2) / a;
            o[2] = ((p & 0xff) * 255 + a / 2) / a;
            o[3] = a;
        }
    }
    return out;
}

struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// The PNG of rows of `channels` bytes per pixel (4: RGBA, 1: palette indices) at the highest
// compression with the given row filters; empty when libpng fails. Rows are given top first.
std::vector<unsigned char> encodeRows(int w, int h, const unsigned char* rows, int channels,
                                      const liq_palette* palette, int filters) {
    std::vector<unsigned char> out;
    PngWrite wr;
    wr.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!wr.png) return {};
    wr.info = png_create_info_struct(wr.png);
    if (!wr.info) return {};
    if (setjmp(png_jmpbuf(wr.png))) return {};
    png_set_write_fn(wr.png, &out, appendBytes, nullptr);
    png_set_compression_level(wr.png, 9);
    png_set_compression_mem_level(wr.png, 9);
    png_set_filter(wr.png, 0, filters);
    if (palette) {
        png_set_IHDR(wr.png, wr.info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> colours(palette->count);
        std::vector<png_byte> alpha(palette->count);
        int lastTranslucent = -1;
        for (unsigned i = 0; i < palette->count; ++i) {
            colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
            alpha[i] = palette->entries[i].a;
            if (alpha[i] != 255) lastTranslucent = int(i);
        }
        png_set_PLTE(wr.png, wr.info, colours.data(), int(colours.size()));
        if (lastTranslucent >= 0) png_set_tRNS(wr.png, wr.info, alpha.data(), lastTranslucent + 1, nullptr);
    } else {
        png_set_IHDR(wr.png, wr.info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_write_info(wr.png, wr.info);
    for (int y = 0; y < h; ++y) png_write_row(wr.png, const_cast<png_bytep>(rows + size_t(y) * w * channels));
    png_write_end(wr.png, wr.info);
    return out;
}

// Writes the rows as a PNG file. Palette indices compress best unfiltered. Full-colour rows are
// written unfiltered or with the "sub" filter alone, whichever is smaller: the pixels are the same
// either way, and these are the cheapest filters to undo, so a large picture decodes in about half
// the time libpng's own choice of filters row by row (mostly the costly Paeth) would take, and is
// usually smaller too.
bool writeRows(const std::string& path, int w, int h, const unsigned char* rows, int channels,
               const liq_palette* palette) {
    std::vector<unsigned char> bytes = encodeRows(w, h, rows, channels, palette, PNG_FILTER_NONE);
    if (!palette) {
        std::vector<unsigned char> sub = encodeRows(w, h, rows, channels, palette, PNG_FILTER_SUB);
        if (!sub.empty() && (bytes.empty() || sub.size() < bytes.size())) bytes = std::move(sub);
    }
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    return std::fclose(f) == 0 && ok;
}

// The change of one pixel from a to b (straight RGBA), signed, per channel: colours drawn over black,
// and the alpha itself, in 0..255 steps.
void pixelDelta(const unsigned char* a, const unsigned char* b, double out[4]) {
    for (int c = 0; c < 3; ++c) out[c] = (double(b[c]) * b[3] - double(a[c]) * a[3]) / 255.0;
    out[3] = double(b[3]) - double(a[3]);
}

// Compares the quantised picture with the original: per pixel and per 4 x 4 block.
void measure(const std::vector<unsigned char>& rgba, const std::vector<unsigned char>& indices,
             const liq_palette* pal, int w, int h, Encoded& e) {
    constexpr int kBlock = 4;
    double sum = 0, worstBlock = 0;
    int worst = 0;
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            double block[4] = {0, 0, 0, 0};
            int n = 0;
            for (int y = by; y < std::min(h, by + kBlock); ++y)
                for (int x = bx; x < std::min(w, bx + kBlock); ++x, ++n) {
                    const size_t i = size_t(y) * w + x;
                    const liq_color& c = pal->entries[indices[i]];
                    const unsigned char q[4] = {c.r, c.g, c.b, c.a};
                    double d[4];
                    pixelDelta(&rgba[i * 4], q, d);
                    double largest = 0;
                    for (int k = 0; k < 4; ++k)
                        block[k] += d[k], largest = std::max(largest, std::fabs(d[k]));
                    sum += largest;
                    worst = std::max(worst, int(largest + 0.5));
                }
            for (double b : block) worstBlock = std::max(worstBlock, std::fabs(b) / n);
        }
    e.meanDiff = indices.empty() ? 0 : sum / double(indices.size());
    e.maxDiff = worst;
    e.maxBlockDiff = worstBlock;
}

}  // namespace

Encoded writePng(cairo_surface_t* s, const std::string& path, bool anyChange) {
    Encoded e;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<unsigned char> rgba = straightRgba(s, w, h);

    liq_attr* attr = liq_attr_create();
    liq_set_speed(attr, 3);
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), w, h, 0);
    liq_result* result = nullptr;
    std::vector<unsigned char> indices;
    if (image && liq_image_quantize(image, attr, &result) == LIQ_OK) {
        // Smooth gradients (glows, rays, sky) would band without dithering.
        liq_set_dithering_level(result, 1.0f);
        indices.resize(size_t(w) * h);
        if (liq_write_remapped_image(result, image, indices.data(), indices.size()) == LIQ_OK) {
            const liq_palette* pal = liq_get_palette(result);
            measure(rgba, indices, pal, w, h, e);
            if (anyChange || (e.meanDiff <= kPaletteMeanDiff && e.maxBlockDiff <= kPaletteBlockDiff)) {
                e.palette = true;
                e.ok = writeRows(path, w, h, indices.data(), 1, pal);
            }
        }
    }
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    if (!e.palette) {
        // Full colour: what was measured for the palette no longer applies.
        e.ok = writeRows(path, w, h, rgba.data(), 4, nullptr);
        e.meanDiff = 0;
        e.maxDiff = 0;
        e.maxBlockDiff = 0;
    }
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        e.bytes = size_t(std::ftell(f));
        std::fclose(f);
    }
    return e;
}

}  // namespace art

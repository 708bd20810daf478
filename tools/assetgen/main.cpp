// assetgen: writes every asset the game loads (pictures, particle files, sounds) into an output folder,
// plus contact-sheet.png, an overview of every picture. The output is the same bytes on every run.
//
//   assetgen --out DIR [--jobs N] [--report]   generate; --report lists how each PNG was stored
//   assetgen --list                            print "path x y w h" for every cell of every picture
//   assetgen --files                           print every file the generator writes
//   assetgen --web-icons DIR                   write the web page's home-screen icons
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "encode.h"
#include "gutter.h"
#include "inventory.h"
#include "painters.h"
#include "particles.h"
#include "sound.h"
#include "web_icons.h"

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

namespace fs = std::filesystem;
using assetinv::Cell;
using assetinv::Image;

namespace {

constexpr int kThumb = 232;  // contact sheet tile: thumbnail box

// Result of one picture job. A worker fills its own slot, and main reads it only after the workers
// are joined.
struct Outcome {
    // Empty means success; otherwise the first failure met for this picture.
    std::string error;
    // Owned by whoever holds the Outcome. There is no destructor, so main destroys it once the
    // contact sheet has been drawn.
    cairo_surface_t* thumb = nullptr;
    art::Encoded stored;  // PNG pictures only
};

// Replaces any existing file. A failed open or write gives false, while a failure to create the
// directories is thrown as a filesystem exception.
bool writeFile(const fs::path& path, const void* data, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(f);
}

// Compresses into memory first and then hands the finished bytes to writeFile, so JPEG files share
// its directory creation and failure result.
bool writeJpeg(cairo_surface_t* s, const fs::path& path) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The stride is in bytes and may be larger than w * 4, so rows must be located with it and not
    // with the width.
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    // Starting from a null pointer makes libjpeg allocate the buffer itself and enlarge it as
    // needed. The final address and size are only valid after jpeg_finish_compress.
    jpeg_mem_dest(&info, &mem, &memSize);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set before this call. The quality
    // comes after it, or the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(w) * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        // Cairo keeps native-endian 0xAARRGGBB words; the backgrounds written as JPEG are opaque.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(info.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            // Shifting whole words gives the same channel order on any byte order: 0xFF3366CC
            // becomes 33, 66, CC, and the alpha byte is dropped.
            row[3 * x] = (src[x] >> 16) & 0xff;
            row[3 * x + 1] = (src[x] >> 8) & 0xff;
            row[3 * x + 2] = src[x] & 0xff;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&info, &rp, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not release the output buffer, so it is still usable here and
    // has to be freed separately below.
    bool ok = writeFile(path, mem, memSize);
    free(mem);
    return ok;
}

// Returns a new kThumb square surface that the caller must destroy. The source is only read.
cairo_surface_t* thumbnail(cairo_surface_t* src, const Image& im) {
    cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumb, kThumb);
    cairo_t* cr = cairo_create(t);
    // Checkerboard so transparent parts show.
    for (int y = 0; y < kThumb; y += 12)
        for (int x = 0; x < kThumb; x += 12) {
            // Tiles start at multiples of 12, so (x + y) / 12 is column plus row, and its parity
            // alternates the two greys. 232 is not a multiple of 12, so the surface edge cuts off
            // the last tiles.
            cairo_rectangle(cr, x, y, 12, 12);
            cairo_set_source_rgb(cr, ((x + y) / 12) % 2 ? 0.78 : 0.9, ((x + y) / 12) % 2 ? 0.78 : 0.9,
                                 ((x + y) / 12) % 2 ? 0.82 : 0.94);
            cairo_fill(cr);
        }
    // Capped at 1, so small pictures are centred at their own size instead of being enlarged. A
    // 1024x512 picture gets k = 232 / 1024, about 0.227, which makes it 232x116 with oy = 58.
    double k = std::min(1.0, std::min(double(kThumb) / im.w, double(kThumb) / im.h));
    double ox = (kThumb - im.w * k) / 2, oy = (kThumb - im.h * k) / 2;
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    // Cell outlines, so the sheet shows what the game cuts.
    if (im.cells.size() > 1) {
        // The context is scaled by k, so a width of 1 / k comes out as one thumbnail pixel
        // whatever the picture's size.
        cairo_set_line_width(cr, 1.0 / k);
        cairo_set_source_rgba(cr, 1, 0, 0.6, 0.7);
        for (const Cell& c : im.cells) {
            cairo_rectangle(cr, c.x, c.y, c.spanW(), c.spanH());
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    return t;
}

// Paints all cells of one picture, writes the file and makes its thumbnail. It runs on worker
// threads, so it reports failure through the Outcome and touches no shared list. A cell without a
// painter does not stop it: the rest is still painted and the file still written.
Outcome renderImage(const Image& im, const fs::path& out) {
    Outcome o;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, im.w, im.h);
    cairo_t* cr = cairo_create(s);
    for (const Cell& c : im.cells) {
        auto paint = [&](bool rotatedStorage) {
            cairo_save(cr);
            // The clip keeps a painter from spilling into neighbouring cells. c.w and c.h are the
            // upright size, so a rotated cell takes up h by w in the picture: a 30x10 cell fills
            // an area 10 wide and 30 high.
            cairo_rectangle(cr, c.x, c.y, rotatedStorage ? c.h : c.w, rotatedStorage ? c.w : c.h);
            cairo_clip(cr);
            cairo_translate(cr, c.x, c.y);
            if (rotatedStorage) {
                // Upright (u, v) goes to (h - v, u): turned 90 degrees clockwise.
                cairo_translate(cr, c.h, 0);
                cairo_rotate(cr, M_PI / 2);
            }
            cairo_new_path(cr);
            bool ok = art::paintCell(cr, im, c);
            cairo_restore(cr);
            // Only the first missing painter is kept. A rotated cell is painted twice, so its key
            // would otherwise be reported again.
            if (!ok && o.error.empty()) o.error = im.path + ": no painter for key '" + c.key + "'";
        };
        paint(c.rotated);
        // A rotated cell is also drawn upright at its origin, so a reader that ignores the rotation
        // still shows the picture (the painter keeps the shared corner transparent).
        if (c.rotated) paint(false);
    }
    cairo_destroy(cr);
    art::separateCells(s, im);
    // Cairo may hold back drawing, so it must be flushed before the pixel memory is read directly,
    // as writeJpeg does.
    cairo_surface_flush(s);
    fs::path file = out / im.path;
    fs::create_directories(file.parent_path());
    bool ok = true;
    if (im.path.ends_with(".jpg")) {
        ok = writeJpeg(s, file);
    } else {
        o.stored = art::writePng(s, file.string());
        ok = o.stored.ok;
    }
    // An earlier painter error takes precedence over the write error.
    if (!ok && o.error.empty()) o.error = "cannot write " + file.string();
    // Taken after separateCells, so the sheet shows the pixels as they were handed to the encoder.
    o.thumb = thumbnail(s, im);
    cairo_surface_destroy(s);
    return o;
}

// Returns an empty string on success, otherwise the message for main to print.
std::string renderSound(const assetinv::Sound& snd, const fs::path& out) {
    art::Pcm pcm = art::synthesise(snd);
    std::vector<uint8_t> mp3 = art::encodeMp3(pcm);
    if (mp3.empty()) return snd.path + ": MP3 encoding failed";
    if (!writeFile(out / snd.path, mp3.data(), mp3.size())) return "cannot write " + snd.path;
    return {};
}

// done must run parallel to images: entry i supplies the thumbnail for picture i. The thumbnails
// are only borrowed.
bool writeContactSheet(const std::vector<Image>& images, const std::vector<Outcome>& done,
                       const fs::path& file) {
    const int cols = 8, tileW = kThumb + 16, tileH = kThumb + 52, header = 70;
    // Rounds up so a partly filled last row gets its space: 17 pictures give (17 + 7) / 8 = 3
    // rows.
    int rows = int((images.size() + cols - 1) / cols);
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * tileW + 16, header + rows * tileH + 8);
    cairo_t* cr = cairo_create(s);
    art::setColor(cr, art::hex(0x231a40));
    cairo_paint(cr);
    art::TextStyle st;
    st.size = 34;
    st.align = art::Align::Left;
    art::drawText(cr, "Lakeshine assets: every picture, with the cells the game cuts outlined", 16, 8, 1400,
                  56, st);
    art::TextStyle label;
    label.family = "Quicksand";
    label.size = 15;
    label.outlineWidth = 0;
    label.align = art::Align::Center;
    // Copied after label is set up, so it inherits the font, alignment and missing outline.
    art::TextStyle about = label;
    about.size = 12;
    about.fill = about.fillBottom = art::hex(0xc9bff0);
    for (size_t i = 0; i < images.size(); ++i) {
        // Fills row by row. Tiles are 248 by 284, so picture 9 lands in column 1, row 1, at x = 16
        // + 248 = 264 and y = 70 + 284 = 354.
        int x = 16 + int(i % cols) * tileW, y = header + int(i / cols) * tileH;
        if (done[i].thumb) {
            cairo_set_source_surface(cr, done[i].thumb, x, y);
            cairo_paint(cr);
        }
        const Image& im = images[i];
        std::string name = im.path + "  " + std::to_string(im.w) + "x" + std::to_string(im.h);
        art::drawText(cr, name, x - 6, y + kThumb + 2, kThumb + 12, 22, label);
        art::drawText(cr, im.about, x - 6, y + kThumb + 24, kThumb + 12, 20, about);
    }
    cairo_destroy(cr);
    // An overview for people, never loaded by the game: a palette whatever it changes.
    bool ok = art::writePng(s, file.string(), true).ok;
    cairo_surface_destroy(s);
    return ok;
}

// Returns the exit status for a bad command line, 2, so that it differs from the 1 used when
// generating fails.
int usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out DIR [--jobs N] [--report] | --list | --files | --web-icons DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    bool report = false;
    // Between 1 and 4 threads by default. hardware_concurrency may return 0 when the count is
    // unknown, hence the lower bound.
    int jobs = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    // Arguments are handled from left to right, and --list, --files and --web-icons finish the
    // program as soon as they are reached. An option whose value is missing falls through to the
    // usage message.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list") {
            for (const Image& im : assetinv::images())
                for (const Cell& c : im.cells)
                    std::printf("%s %d %d %d %d\n", im.path.c_str(), c.x, c.y, c.w, c.h);
            return 0;
        }
        if (a == "--files") {
            for (const Image& im : assetinv::images()) std::printf("%s\n", im.path.c_str());
            for (const auto& p : assetinv::particles()) std::printf("%s\n", p.path.c_str());
            for (const auto& s : assetinv::sounds()) std::printf("%s\n", s.path.c_str());
            std::printf("contact-sheet.png\n");
            return 0;
        }
        if (a == "--web-icons" && i + 1 < argc) {
            std::string error = art::writeWebIcons(argv[i + 1]);
            if (!error.empty()) std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return error.empty() ? 0 : 1;
        }
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--report") {
            report = true;
        } else if (a == "--jobs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which the lower bound turns into one
            // thread.
            jobs = std::max(1, std::atoi(argv[++i]));
        } else {
            return usage();
        }
    }
    if (outDir.empty()) return usage();
    auto t0 = std::chrono::steady_clock::now();
    fs::path out(outDir);
    fs::create_directories(out);
    // Font set-up before the workers start: they then only read the shared font configuration.
    pango_cairo_font_map_get_default();

    const auto& images = assetinv::images();
    const auto& sounds = assetinv::sounds();
    // One slot per item, sized before the threads start. Each worker writes only the slot of the
    // item it took, so no lock is needed as long as these vectors are not resized while the pool
    // runs.
    std::vector<Outcome> done(images.size());
    std::vector<std::string> soundErrors(sounds.size());
    std::vector<std::string> errors;
    for (const auto& p : assetinv::particles()) {
        std::string text = art::particleFile(p);
        if (!writeFile(out / p.path, text.data(), text.size())) errors.push_back("cannot write " + p.path);
    }
    // Work items: sounds first (the music tracks are the longest single jobs), then the pictures,
    // largest first.
    std::vector<int> order;
    // Both kinds share one int list: pictures are their index from 0 up, sounds are -1 - index.
    // Sound 2 is stored as -3, and -1 - (-3) gives 2 again.
    for (size_t i = 0; i < sounds.size(); ++i) order.push_back(-1 - int(i));
    std::vector<int> byArea(images.size());
    for (size_t i = 0; i < images.size(); ++i) byArea[i] = int(i);
    // Sorts indices and not the pictures, so done stays in inventory order. Equal areas keep that
    // order too.
    std::stable_sort(byArea.begin(), byArea.end(),
                     [&](int a, int b) { return images[a].w * images[a].h > images[b].w * images[b].h; });
    // Moves the music tracks to the front and keeps the order within both groups.
    std::stable_partition(order.begin(), order.end(), [&](int k) { return sounds[-1 - k].music; });
    // The pictures go in after the first two sounds, so the remaining sounds come after all
    // pictures.
    order.insert(order.begin() + 2, byArea.begin(), byArea.end());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each position to exactly one worker. A worker stops when its
        // position is past the end, so long items do not hold up the other threads.
        for (size_t k; (k = next++) < order.size();) {
            int item = order[k];
            if (item >= 0)
                done[item] = renderImage(images[item], out);
            else
                soundErrors[-1 - item] = renderSound(sounds[-1 - item], out);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < jobs; ++i) pool.emplace_back(worker);
    // Everything below reads the slots without locking, which is only valid once all workers have
    // finished.
    for (auto& t : pool) t.join();
    // Collected in inventory order, so the messages do not depend on which thread finished first.
    for (const Outcome& o : done)
        if (!o.error.empty()) errors.push_back(o.error);
    for (const std::string& e : soundErrors)
        if (!e.empty()) errors.push_back(e);
    if (!writeContactSheet(images, done, out / "contact-sheet.png"))
        errors.push_back("cannot write contact sheet");
    // Must follow writeContactSheet, which still draws from these surfaces.
    for (Outcome& o : done)
        if (o.thumb) cairo_surface_destroy(o.thumb);
    int paletted = 0, worst = 0;
    double worstMean = 0, worstBlock = 0;
    for (size_t i = 0; i < images.size(); ++i) {
        const art::Encoded& e = done[i].stored;
        // The worst figures cover palette pictures only and stay 0 if there are none.
        if (e.palette) {
            ++paletted;
            worst = std::max(worst, e.maxDiff);
            worstMean = std::max(worstMean, e.meanDiff);
            worstBlock = std::max(worstBlock, e.maxBlockDiff);
        }
        if (report && e.ok)
            std::printf("%-36s %-8s %8zu bytes  change: mean %.3f, pixel max %3d, 4x4 block max %.2f\n",
                        images[i].path.c_str(), e.palette ? "palette" : "rgba", e.bytes, e.meanDiff,
                        e.maxDiff, e.maxBlockDiff);
    }
    std::printf(
        "assetgen: %d of %zu pictures stored with a palette (change: mean <= %.3f, pixel max %d, "
        "4x4 block max %.2f)\n",
        paletted, images.size(), worstMean, worst, worstBlock);

    uintmax_t bytes = 0;
    size_t files = 0;
    // Counts whatever is in the folder, including files left there by earlier runs.
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) bytes += e.file_size(), ++files;
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    std::printf("assetgen: %zu files, %.1f MB in %s, %.1f s with %d threads\n", files, bytes / 1048576.0,
                out.c_str(), secs, jobs);
    // A failed item does not stop the others. All errors are printed, and any one of them makes
    // the exit status 1.
    return errors.empty() ? 0 : 1;
}

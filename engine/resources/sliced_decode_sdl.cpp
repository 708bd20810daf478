// A PNG read row by row through libpng's progressive row reader, with the transformations that make
// the simplified reader's RGBA output (decodeImage) from the colour types the game ships: palette
// (with or without transparency), grey, grey with alpha, RGB and RGBA, 8 bits or fewer a sample. Files
// the row reader could turn out differently (16 bits, interlaced, gamma or colour-space chunks) and
// JPEGs are decoded whole by decodeImage instead. libpng reports errors by longjmp: every function
// that calls into it sets its own jump point and holds no object with a destructor.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/resources/image_header.h"
#include "engine/resources/sliced_decode.h"

namespace engine {

namespace {

// Rows between two looks at the clock: a 768-pixel row decodes in a few microseconds.
constexpr int kRowsPerCheck = 8;

bool isPngSignature(const std::vector<uint8_t>& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

struct Source {
    const std::vector<uint8_t>* bytes = nullptr;
    size_t at = 0;
};

void readFromSource(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (n > src->bytes->size() - src->at) png_error(png, "the file ends early");
    std::memcpy(out, src->bytes->data() + src->at, n);
    src->at += n;
}

// Quiet: a damaged asset is reported once by the caller, never on standard error by libpng.
void failQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void warnQuietly(png_structp, png_const_charp) {}

}  // namespace

struct SlicedDecode::State {
    std::vector<uint8_t> bytes;
    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool started = false, finished = false, failed = false;
    bool whole = false;  // decoded by decodeImage in one call
    int width = 0, height = 0, row = 0;
    DecodedImage image;

    ~State() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

namespace {

// Reads the header and sets the transformations; false for a file the row reader does not take (the
// caller then decodes it whole) or a damaged one.
bool startRows(SlicedDecode::State& s) {
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    if (setjmp(png_jmpbuf(s.png))) return false;
    s.source.bytes = &s.bytes;
    png_set_read_fn(s.png, &s.source, readFromSource);
    png_read_info(s.png, s.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || w > png_uint_32(kMaxImageSide) || h > png_uint_32(kMaxImageSide) ||
        uint64_t(w) * h > uint64_t(kMaxImagePixels))
        return false;
    if (depth > 8 || interlace != PNG_INTERLACE_NONE ||
        png_get_valid(s.png, s.info, PNG_INFO_gAMA | PNG_INFO_cHRM | PNG_INFO_iCCP | PNG_INFO_sBIT))
        return false;
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s.png, s.info, PNG_INFO_tRNS))
        png_set_filler(s.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != size_t(w) * 4) return false;
    s.width = int(w);
    s.height = int(h);
    return true;
}

// Decodes rows [s.row, end); false on damaged data.
bool readRows(SlicedDecode::State& s, int end) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    const size_t stride = size_t(s.width) * 4;
    for (; s.row < end; ++s.row) png_read_row(s.png, s.image.rgba.data() + size_t(s.row) * stride, nullptr);
    return true;
}

// The end of the file (the chunks after the last row and their checksums) must read cleanly too, as
// it must for decodeImage.
bool readEnd(SlicedDecode::State& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_end(s.png, nullptr);
    return true;
}

}  // namespace

SlicedDecode::SlicedDecode(std::vector<uint8_t> bytes) : s_(std::make_unique<State>()) {
    s_->bytes = std::move(bytes);
}

SlicedDecode::~SlicedDecode() = default;

bool SlicedDecode::run(Clock::time_point deadline) {
    State& s = *s_;
    if (s.finished) return true;
    if (!s.started) {
        s.started = true;
        // The header decides the size first, as decodeImage does: a picture over the limits or whose
        // header disagrees with its data is refused the same way here.
        const std::optional<ImageSize> size = readImageSize(s.bytes);
        if (!size) {
            s.failed = s.finished = true;
            return true;
        }
        if (!isPngSignature(s.bytes) || !startRows(s) || s.width != size->width || s.height != size->height) {
            if (s.png) png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
            s.png = nullptr;
            s.info = nullptr;
            s.whole = true;
            std::optional<DecodedImage> image = decodeImage(s.bytes);
            if (image) s.image = std::move(*image);
            s.failed = !image;
            s.width = s.image.width;
            s.height = s.image.height;
            s.row = s.height;
            s.finished = true;
            return true;
        }
        s.image.width = s.width;
        s.image.height = s.height;
        s.image.rgba.resize(size_t(s.width) * size_t(s.height) * 4);
    }
    do {
        if (!readRows(s, std::min(s.height, s.row + kRowsPerCheck))) {
            s.failed = s.finished = true;
            return true;
        }
    } while (s.row < s.height && Clock::now() < deadline);
    if (s.row < s.height) return false;
    s.failed = !readEnd(s);
    s.finished = true;
    return true;
}

bool SlicedDecode::done() const {
    return s_->finished;
}

std::optional<DecodedImage> SlicedDecode::take() {
    if (!s_->finished || s_->failed) return std::nullopt;
    s_->failed = true;  // taken once
    return std::move(s_->image);
}

int SlicedDecode::rowsDone() const {
    return s_->row;
}

int SlicedDecode::rows() const {
    return s_->height;
}

}  // namespace engine

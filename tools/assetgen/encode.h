// How a drawn picture is stored: PNG with a palette where that cannot be seen, else full-colour PNG at
// the highest compression, and JPEG for the opaque backgrounds whose file names say .jpg.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

/// What storing a picture cost and changed. Differences are in 0..255 steps of one channel of the
/// picture drawn over black (colour times alpha) or of its alpha, whichever is larger.
struct Encoded {
    bool ok = false;
    bool palette = false;     // stored as 8-bit indices
    double meanDiff = 0;      // per pixel, over every pixel
    int maxDiff = 0;          // the largest of any one pixel (dithering noise)
    double maxBlockDiff = 0;  // the largest of a 4 x 4 block's mean change (a shift or a band the eye sees)
    size_t bytes = 0;         // the file's size
};

/// The change a palette may bring: on average per pixel, and in any 4 x 4 block once its dithering
/// averages out (a block on a phone's screen is well under a millimetre; 16 steps there is the soft
/// edge of a glyph's outline moved by a fraction of a pixel). Above either the picture is kept in
/// full colour.
constexpr double kPaletteMeanDiff = 1.0;
constexpr double kPaletteBlockDiff = 16.0;

/// Writes the surface (cairo ARGB32, premultiplied) as a PNG: indexed when quantising it to 256
/// colours stays within the limits above, else RGBA exactly as cairo's own writer would store it.
/// With `anyChange` the palette is used whatever it changes (pictures no player sees).
Encoded writePng(cairo_surface_t* surface, const std::string& path, bool anyChange = false);

}  // namespace art

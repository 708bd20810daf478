#include "web_icons.h"

#include <cairo.h>

#include "canvas.h"
#include "duck.h"

namespace art {

namespace {

// The picture fills the square (a phone may cut it to a circle or a rounded square), and the duck
// stays inside the middle 80 % that every such mask keeps.
bool writeIcon(const std::filesystem::path& file, int size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    double S = size;
    setVerticalGradient(cr, 0, S * 0.72, kSkyTop, kHorizon);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, S * 0.72, S, S * 0.28);
    setVerticalGradient(cr, S * 0.72, S, kLakeTop, kLakeDeep);
    cairo_fill(cr);
    // A duck frame is 64 x 72 at scale 1 with the base at y 68.
    double scale = S * 0.6 / 72.0;
    DuckPose pose;
    pose.happy = true;
    drawDuck(cr, 0, S * 0.5, S * 0.8, scale, pose);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    bool ok = cairo_surface_write_to_png(s, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace

std::string writeWebIcons(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    for (int size : {192, 512}) {
        std::filesystem::path file = dir / ("icon-" + std::to_string(size) + ".png");
        if (!writeIcon(file, size)) return "cannot write " + file.string();
    }
    return {};
}

}  // namespace art

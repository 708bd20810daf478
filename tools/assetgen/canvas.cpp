/*
 * Builds shapes, colours and fitted text on a cairo context. The context is the only state the
 * drawing functions share: shape functions just append to its current path, colour and gradient
 * functions replace its source, and the caller then fills or strokes. slab and drawText run that
 * whole sequence themselves, and paint any path left pending before them along with their own
 * first shape. drawText saves and restores the context, while slab leaves its last source and line
 * width set.
 */
#include "canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "inventory.h"

namespace art {

// Each channel is a byte scaled to 0..1, so 0x2a1f4d gives 42/255, 31/255 and 77/255. Bits above
// the low 24 are masked off; opacity comes only from a.
Rgba hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// These colours are set by calls to hex at start-up, so a global in another source file must not
// be built from them: the order of initialisation between files is unspecified.
const Rgba kInk = hex(0x2a1f4d);
const Rgba kCream = hex(0xfff6e6);
const Rgba kWhite = hex(0xffffff);
const Rgba kSkyTop = hex(0x2d2a6e);
const Rgba kSkyMid = hex(0x7b4fa0);
const Rgba kSkyLow = hex(0xf27fa0);
const Rgba kHorizon = hex(0xffc07a);
const Rgba kLakeTop = hex(0x6fc6d9);
const Rgba kLakeDeep = hex(0x24628f);

Rgba toneLight(int tone) {
    static const uint32_t c[6] = {0xffc15e, 0x6fe3e0, 0xff9a8f, 0xb6e66a, 0xc3a8ec, 0xffe58a};
    // The double modulo wraps negative tones too: -1 % 6 is -1, plus 6 is 5, so tone -1 takes the
    // last entry.
    return hex(c[(tone % 6 + 6) % 6]);
}

Rgba toneDark(int tone) {
    static const uint32_t c[6] = {0xff6a4d, 0x2a96d4, 0xe0445c, 0x3fa84a, 0x7b57c6, 0xf0a11a};
    return hex(c[(tone % 6 + 6) % 6]);
}

Rgba duckBody(int colour) {
    return hex(assetinv::kDuckBody[(colour % 5 + 5) % 5]);
}

Rgba duckMark(int colour) {
    return hex(assetinv::kDuckMark[(colour % 5 + 5) % 5]);
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Half the shorter side is the largest radius whose corners don't overlap: a 100 x 20 box
    // asked for 30 gets 10. The outer max keeps the radius from going negative.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, the first arc would be joined by a line to whatever point was
    // current. The later arcs rely on that joining line for the straight edges.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this only drops the local one.
    cairo_pattern_destroy(p);
}

void setRadialGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void slab(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& light,
          const Rgba& dark, double outline, bool shadow) {
    // A stroke is centred on its path, so insetting by half the outline keeps the outer edge
    // within the box.
    double half = outline / 2;
    if (shadow) {
        roundedRect(cr, x + half, y + half + 4, w - outline, h - outline - 4, radius);
        setColor(cr, kInk.alpha(0.35));
        cairo_fill(cr);
        // The face gives up 4 pixels so the shadow shows below it. With h = 60 and outline 4, the
        // shadow reaches y + 58 and the outlined face ends at y + 56. Everything below uses the
        // reduced height.
        h -= 4;
    }
    roundedRect(cr, x + half, y + half, w - outline, h - outline, radius);
    setVerticalGradient(cr, y, y + h, light, dark);
    cairo_fill_preserve(cr);
    if (outline > 0) {
        setColor(cr, kInk);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        // The preserved fill left the path in place; unless it is dropped here, the gloss fill
        // would paint over the whole face again.
        cairo_new_path(cr);
    }
    // Gloss on the upper half.
    double inset = outline + 3;
    // Skips the highlight when the insets would use up the box: at outline 4 the inset is 7, so
    // both sides must exceed 14.
    if (w > 2 * inset && h > 2 * inset) {
        roundedRect(cr, x + inset, y + inset, w - 2 * inset, (h - 2 * inset) * 0.45,
                    std::max(2.0, radius - inset));
        setVerticalGradient(cr, y + inset, y + h * 0.5, kWhite.alpha(0.55), kWhite.alpha(0.05));
        cairo_fill(cr);
    }
}

namespace {

// The caller owns the returned layout and must unref it. width matters only for wrapped text.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& st, double size,
                        double width) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Fixed font options so the output does not depend on the desktop's hinting settings.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    cairo_font_options_destroy(fo);
    // The layout already exists when its context's font options change, so it has to be told to
    // discard what it computed from the old ones.
    pango_layout_context_changed(layout);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.family);
    pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    if (st.wrap) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        // Breaks fall only between words, so a single long word can still exceed the width;
        // drawText then sees wide ink and shrinks the font.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    }
    pango_layout_set_alignment(layout, st.align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : st.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
              const TextStyle& st) {
    if (text.empty()) return;
    // Half the outline falls outside the glyphs, plus one pixel to spare. At width 4 the pad is 3,
    // so a 100 x 40 box without shadow leaves 94 x 34 for ink.
    double pad = st.outlineWidth / 2 + 1;
    double availW = w - 2 * pad, availH = h - 2 * pad - st.shadow;
    double size = st.size;
    PangoLayout* layout = nullptr;
    PangoRectangle ink, logical;
    for (;;) {
        layout = makeLayout(cr, text, st, size, availW);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        bool fits = ink.width <= availW && ink.height <= availH;
        // The layout that ends the loop is kept for drawing and released at the end of the
        // function. Sizes go 32, 30.08, 28.28 and so on; the first at or below 6 is accepted even
        // if the text still overflows.
        if (fits || size <= 6) break;
        g_object_unref(layout);
        size *= 0.94;
    }
    double tx;
    if (st.align == Align::Left)
        tx = x + pad - ink.x;
    else if (st.align == Align::Right)
        tx = x + w - pad - (ink.x + ink.width);
    else
        tx = x + (w - ink.width) / 2 - ink.x;
    // ink.y is the ink's offset from the layout origin, so subtracting it centres the visible
    // glyphs, not the line box. With h = 40, shadow 2, ink height 20 and ink.y 5, ty is y + 4: the
    // ink covers y + 9 to y + 29 and the shadow ends at y + 31, leaving 9 on both sides.
    double ty = y + (h - st.shadow - ink.height) / 2 - ink.y;
    if (st.wrap) {
        // Wrapped text is laid out in a box of availW; centre the box instead of the ink.
        if (st.align == Align::Center)
            tx = x + pad + (availW - pango_layout_get_width(layout) / PANGO_SCALE) / 2;
    }
    cairo_save(cr);
    if (st.shadow > 0) {
        cairo_move_to(cr, tx, ty + st.shadow);
        pango_cairo_layout_path(cr, layout);
        if (st.outlineWidth > 0) {
            cairo_set_line_width(cr, st.outlineWidth);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, kInk.alpha(0.45));
            cairo_stroke_preserve(cr);
        }
        setColor(cr, kInk.alpha(0.45));
        cairo_fill(cr);
    }
    cairo_move_to(cr, tx, ty);
    pango_cairo_layout_path(cr, layout);
    if (st.outlineWidth > 0) {
        cairo_set_line_width(cr, st.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, st.outline);
        // Stroked before the fill, so the fill covers the inner half of the outline and the
        // letters keep their weight.
        cairo_stroke_preserve(cr);
    }
    setVerticalGradient(cr, ty + ink.y, ty + ink.y + ink.height, st.fill, st.fillBottom);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // y grows downwards, so -M_PI / 2 points the first tip up. Five points give ten vertices
        // 36 degrees apart, alternating between the two radii.
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? rOuter : rInner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.75 * s, cy - 0.05 * s, cx - 0.45 * s, cy - 0.65 * s, cx, cy - 0.25 * s);
    cairo_curve_to(cr, cx + 0.45 * s, cy - 0.65 * s, cx + 0.75 * s, cy - 0.05 * s, cx, cy + 0.45 * s);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 0.55 * s);
    cairo_curve_to(cr, cx + 0.15 * s, cy - 0.3 * s, cx + 0.42 * s, cy - 0.05 * s, cx + 0.42 * s,
                   cy + 0.18 * s);
    // Runs from right to left through the bottom, starting where the first curve ended, so the
    // sides meet it without a step.
    cairo_arc(cr, cx, cy + 0.18 * s, 0.42 * s, 0, M_PI);
    cairo_curve_to(cr, cx - 0.42 * s, cy - 0.05 * s, cx - 0.15 * s, cy - 0.3 * s, cx, cy - 0.55 * s);
    cairo_close_path(cr);
}

void cloverPath(cairo_t* cr, double cx, double cy, double s) {
    double r = 0.24 * s;
    // The leaves are separate, overlapping circles wound the same way, so the default fill rule
    // merges them. A stroke also draws their inner edges, so it must go under the fill.
    for (int i = 0; i < 3; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 3;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 0.24 * s * std::cos(a), cy + 0.24 * s * std::sin(a), r, 0, 2 * M_PI);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 0.16 * s, 0, 2 * M_PI);
}

void moonPath(cairo_t* cr, double cx, double cy, double s) {
    // A crescent: the outer circle less an offset circle, traced between their two crossings.
    double R = 0.46 * s, r = 0.38 * s, dx = 0.3 * s, dy = -0.14 * s;
    double d = std::hypot(dx, dy);
    // a is the distance from the outer centre to the line through both crossings, and hh is half
    // the length between them. For s = 100, d is about 33.1, a 26.7 and hh 37.5. s must not be 0,
    // since d is a divisor.
    double a = (R * R - r * r + d * d) / (2 * d);
    double hh = std::sqrt(std::max(0.0, R * R - a * a));
    double bx = dx * a / d, by = dy * a / d;
    double p1x = bx - hh * dy / d, p1y = by + hh * dx / d;
    double p2x = bx + hh * dy / d, p2y = by - hh * dx / d;
    double o1 = std::atan2(p1y, p1x), o2 = std::atan2(p2y, p2x);
    double i1 = std::atan2(p1y - dy, p1x - dx), i2 = std::atan2(p2y - dy, p2x - dx);
    cairo_new_sub_path(cr);
    // The outer arc takes the long way round, about 29 to 280 degrees, and the inner arc returns
    // in the negative direction, hollowing out the upper right. The 2 * M_PI corrections keep each
    // end angle on the right side of its start.
    cairo_arc(cr, cx, cy, R, o1, o2 < o1 ? o2 + 2 * M_PI : o2);
    cairo_arc_negative(cr, cx + dx, cy + dy, r, i2, i1 > i2 ? i1 - 2 * M_PI : i1);
    cairo_close_path(cr);
}

void markPath(cairo_t* cr, int colour, double cx, double cy, double s) {
    switch (colour) {
        case 0:
            starPath(cr, cx, cy, 0.5 * s, 0.22 * s, 5);
            break;
        case 1:
            heartPath(cr, cx, cy, s);
            break;
        case 2:
            dropPath(cr, cx, cy, s);
            break;
        case 3:
            cloverPath(cr, cx, cy, s);
            break;
        // Index 4 and anything outside 0 to 3 gets the moon; the index is not wrapped here.
        default:
            moonPath(cr, cx, cy, s);
            break;
    }
}

uint32_t hashString(const std::string& s) {
    uint32_t h = 2166136261u;
    // This is 32-bit FNV-1a: xor first, then multiply, wrapping modulo 2^32. Reading bytes as
    // unsigned gives non-ASCII text the same hash whether or not char is signed.
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

}  // namespace art

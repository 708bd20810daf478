// Painters for pictures with their own composition: backgrounds, panels, the title pieces, map
// islands, level buttons, summary pieces, skill animations and particle textures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "canvas.h"
#include "duck.h"
#include "painters.h"

namespace art {

using assetinv::Cell;
using assetinv::Image;

namespace {

// The shelf under the top bar and the selection hint that lies on it.
const Rgba kShelf = hex(0x35266e);

// Where a whole picture sits on the 640 x 1136 design area, to place its details at design points.
struct Placement {
    double cx, cy, w, h;
    double px(double x) const { return x - (cx - w / 2); }
    double py(double y) const { return (cy + h / 2) - y; }
};

TextStyle titleStyle(double size) {
    TextStyle st;
    st.size = size;
    st.outlineWidth = std::max(3.0, size / 8);
    st.fillBottom = hex(0xffe8a8);
    return st;
}

TextStyle bodyStyle(double size, Align align = Align::Center) {
    TextStyle st;
    st.family = "Quicksand";
    st.size = size;
    st.outlineWidth = 0;
    st.fill = kInk;
    st.fillBottom = kInk;
    st.align = align;
    st.wrap = true;
    return st;
}

TextStyle labelStyle(double size, Align align) {
    TextStyle st;
    st.family = "Quicksand";
    st.size = size;
    st.outlineWidth = 3.5;
    st.fill = kWhite;
    st.fillBottom = hex(0xfff0c8);
    st.align = align;
    return st;
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void softCloud(cairo_t* cr, double cx, double cy, double s, const Rgba& col) {
    for (int i = -2; i <= 2; ++i) {
        double r = s * (0.55 - 0.08 * std::abs(i));
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + i * s * 0.42, cy - r * 0.5, r, 0, 2 * M_PI);
    }
    roundedRect(cr, cx - s * 1.0, cy - s * 0.35, s * 2.0, s * 0.35, s * 0.17);
    setColor(cr, col);
    cairo_fill(cr);
}

// The dusk sky over a lake: the common ground of every background. horizon is in pixels from the top.
void duskLake(cairo_t* cr, double w, double h, double horizon, uint32_t seed, bool stars = true) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, horizon);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, kSkyTop.r, kSkyTop.g, kSkyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.45, kSkyMid.r, kSkyMid.g, kSkyMid.b);
    cairo_pattern_add_color_stop_rgb(sky, 0.8, kSkyLow.r, kSkyLow.g, kSkyLow.b);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, kHorizon.r, kHorizon.g, kHorizon.b);
    cairo_rectangle(cr, 0, 0, w, horizon);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    Rng rng(seed);
    if (stars) {
        for (int i = 0; i < int(w * horizon / 9000); ++i) {
            double x = rng.range(0, w), y = rng.range(0, horizon * 0.55);
            double r = rng.range(0.8, 2.2);
            double a = 0.9 * (1 - y / (horizon * 0.6));
            if (rng.uniform() < 0.12) {
                starPath(cr, x, y, r * 2.6, r * 0.7, 4);
            } else {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            }
            setColor(cr, hex(0xfff8e0, std::max(0.15, a)));
            cairo_fill(cr);
        }
    }
    // Clouds lit from below.
    for (int i = 0; i < 4; ++i) {
        double x = rng.range(0, w), y = rng.range(horizon * 0.35, horizon * 0.85);
        softCloud(cr, x, y, rng.range(40, 80), hex(0xffb3c8, 0.35));
    }
    // Far shore: rounded hills on the horizon.
    cairo_move_to(cr, 0, horizon);
    for (double x = 0; x <= w + 40; x += 40) {
        double hh = 18 + 14 * std::sin(x * 0.013 + seed % 7) + 10 * std::sin(x * 0.031);
        cairo_line_to(cr, x, horizon - hh);
    }
    cairo_line_to(cr, w, horizon);
    cairo_close_path(cr);
    setColor(cr, hex(0x4a3572));
    cairo_fill(cr);
    // Water.
    setVerticalGradient(cr, horizon, h, kLakeTop.mix(kSkyLow, 0.35), kLakeDeep);
    cairo_rectangle(cr, 0, horizon, w, h - horizon);
    cairo_fill(cr);
    // Warm reflections and ripples.
    for (int i = 0; i < int(w * (h - horizon) / 2500); ++i) {
        double y = horizon + std::pow(rng.uniform(), 1.6) * (h - horizon);
        double x = rng.range(-20, w);
        double len = rng.range(14, 60) * (0.6 + (y - horizon) / (h - horizon));
        double near = (y - horizon) / std::max(1.0, h - horizon);
        Rgba col = near < 0.35 ? hex(0xffd9a0, 0.55 - near) : hex(0xd7f6ff, 0.22);
        roundedRect(cr, x, y, len, 2.5 + 2 * near, 1.5);
        setColor(cr, col);
        cairo_fill(cr);
    }
}

void sunGlow(cairo_t* cr, double x, double y, double r) {
    setRadialGlow(cr, x, y, r, hex(0xfff2c0, 0.95), hex(0xffb07a, 0));
    cairo_paint(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r * 0.22, 0, 2 * M_PI);
    setColor(cr, hex(0xfff6d8));
    cairo_fill(cr);
}

void dim(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, hex(0x140d2e, 0.6));
    cairo_fill(cr);
}

void reed(cairo_t* cr, double x, double base, double height, double lean) {
    cairo_move_to(cr, x, base);
    cairo_curve_to(cr, x + lean * 0.3, base - height * 0.5, x + lean * 0.8, base - height * 0.8, x + lean,
                   base - height);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    setColor(cr, hex(0x4caf50));
    cairo_stroke(cr);
    // Cattail head.
    double hx = x + lean * 0.92, hy = base - height * 0.93;
    roundedRect(cr, hx - 6, hy - 14, 12, 30, 6);
    setColor(cr, hex(0x8d5a3b));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

void lilyPad(cairo_t* cr, double x, double y, double r, bool flower) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, 0.55);
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, r, 0.35, 2 * M_PI - 0.1);
    cairo_close_path(cr);
    cairo_restore(cr);
    setVerticalGradient(cr, y - r, y + r, hex(0x8ee07a), hex(0x3d9a4a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    if (flower) {
        for (int i = 0; i < 6; ++i) {
            double a = -M_PI / 2 + (i - 2.5) * 0.42;
            cairo_save(cr);
            cairo_translate(cr, x, y - r * 0.2);
            cairo_rotate(cr, a + M_PI / 2);
            ellipsePath(cr, 0, -r * 0.25, r * 0.11, r * 0.26);
            cairo_restore(cr);
            setVerticalGradient(cr, y - r * 0.7, y, hex(0xffe0ef), hex(0xff8cc0));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            setColor(cr, kInk);
            cairo_stroke(cr);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y - r * 0.22, r * 0.09, 0, 2 * M_PI);
        setColor(cr, hex(0xffd54a));
        cairo_fill(cr);
    }
}

void firefly(cairo_t* cr, double x, double y, double r) {
    setRadialGlow(cr, x, y, r * 4, hex(0xfff59d, 0.7), hex(0xfff59d, 0));
    cairo_arc(cr, x, y, r * 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, hex(0xfffde0));
    cairo_fill(cr);
}

void burst(cairo_t* cr, double cx, double cy, double r, int rays, const Rgba& col, double turn = 0) {
    for (int i = 0; i < rays; ++i) {
        double a0 = turn + i * 2 * M_PI / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
        cairo_close_path(cr);
    }
    setRadialGlow(cr, cx, cy, r, col, col.alpha(0));
    cairo_fill(cr);
}

// A burst stretched to fit a box, fading out before the box's edges (pictures are cut from atlases,
// so nothing may reach a cell's border).
void ovalBurst(cairo_t* cr, double cx, double cy, double w, double h, int rays, const Rgba& col,
               double turn = 0) {
    double r = std::min(w, h) / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w / 2 / r, h / 2 / r);
    burst(cr, 0, 0, r, rays, col, turn);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double x, double y, double r, const Rgba& col) {
    starPath(cr, x, y, r, r * 0.3, 4);
    setColor(cr, col);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.15));
    setColor(cr, kInk.alpha(0.7));
    cairo_stroke(cr);
}

// A big juicy word: gradient fill, thick outline, a highlight band.
void bigWord(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double size,
             const Rgba& top, const Rgba& bottom) {
    TextStyle st;
    st.size = size;
    st.fill = top;
    st.fillBottom = bottom;
    st.outlineWidth = std::max(6.0, size / 7);
    st.shadow = std::max(3.0, size / 16);
    drawText(cr, text, x, y, w, h, st);
}

// ---- the individual pictures ----------------------------------------------------------------------

void loginBg(cairo_t* cr, const Cell& c) {
    Placement pl{384, 568, double(c.w), double(c.h)};
    double horizon = pl.py(690);
    duskLake(cr, c.w, c.h, horizon, 11);
    sunGlow(cr, pl.px(320), pl.py(774), 260);
    // The sun's path on the water.
    for (int i = 0; i < 26; ++i) {
        double y = horizon + 8 + i * 17;
        double half = 30 + i * 7;
        roundedRect(cr, pl.px(320) - half, y, 2 * half, 5, 2.5);
        setColor(cr, hex(0xffe2a8, 0.5 - i * 0.017));
        cairo_fill(cr);
    }
}

void rayPicture(cairo_t* cr, const Cell& c) {
    // One beam through the turning centre: narrow in the middle, wide and faded at both tips.
    double w = c.w, h = c.h;
    cairo_move_to(cr, w / 2 - 4, h / 2);
    cairo_line_to(cr, 2, 0);
    cairo_line_to(cr, w - 2, 0);
    cairo_line_to(cr, w / 2 + 4, h / 2);
    cairo_line_to(cr, w - 2, h);
    cairo_line_to(cr, 2, h);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 0.95, 0.75, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.12, 1, 0.95, 0.75, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.97, 0.85, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.88, 1, 0.95, 0.75, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 0.95, 0.75, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void loginFront(cairo_t* cr, const Cell& c) {
    // Placed at (320, 702): the foreground frame of reeds and lily pads; the middle stays open.
    Placement pl{320, 702, double(c.w), double(c.h)};
    Rng rng(5);
    double base = pl.py(150);
    for (int i = 0; i < 7; ++i) {
        reed(cr, 14 + i * 16 + rng.range(-5, 5), base + 30, rng.range(220, 380), rng.range(-10, 30));
        reed(cr, c.w - 14 - i * 16 + rng.range(-5, 5), base + 30, rng.range(220, 380), rng.range(-30, 10));
    }
    lilyPad(cr, 110, pl.py(190), 60, true);
    lilyPad(cr, 560, pl.py(260), 48, false);
    lilyPad(cr, 520, pl.py(170), 38, true);
    lilyPad(cr, 60, pl.py(330), 34, false);
    for (int i = 0; i < 14; ++i)
        firefly(cr, rng.range(20, c.w - 20), pl.py(rng.range(420, 1000)), rng.range(1.5, 2.8));
}

void loginLogo(cairo_t* cr, const Cell& c) {
    ovalBurst(cr, c.w / 2, 190, c.w - 20, 370, 14, hex(0xfff1b8, 0.35), 0.1);
    bigWord(cr, c.text, 20, 70, c.w - 40, 220, 132, hex(0xfff6b0), hex(0xff7a59));
    // Ribbon with the tag line.
    double rw = 380, rh = 66, rx = (c.w - rw) / 2, ry = 300;
    for (int side : {-1, 1}) {
        double ex = side < 0 ? rx - 30 : rx + rw + 30;
        cairo_move_to(cr, side < 0 ? rx + 10 : rx + rw - 10, ry + 12);
        cairo_line_to(cr, ex, ry + 16);
        cairo_line_to(cr, ex + side * -18, ry + rh / 2 + 14);
        cairo_line_to(cr, ex, ry + rh + 12);
        cairo_line_to(cr, side < 0 ? rx + 10 : rx + rw - 10, ry + rh + 8);
        cairo_close_path(cr);
        setColor(cr, toneDark(1));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
    slab(cr, rx, ry, rw, rh, 20, toneLight(1), toneDark(1), 4, false);
    TextStyle st = titleStyle(34);
    drawText(cr, "tap . pop . shine", rx + 10, ry + 4, rw - 20, rh - 8, st);
    sparkle(cr, 80, 90, 18, hex(0xfff8d0));
    sparkle(cr, 560, 70, 14, hex(0xfff8d0));
    sparkle(cr, 600, 250, 10, hex(0xfff8d0));
}

void loginDucks(cairo_t* cr, const Cell&) {
    // Five ducks on the water, one of each colour; the piece bobs as a whole.
    static const double xs[5] = {86, 203, 320, 437, 554};
    static const double lift[5] = {0, 26, 40, 26, 0};
    static const int order[5] = {2, 0, 1, 3, 4};
    for (int i = 0; i < 5; ++i) {
        double base = 330 - lift[i];
        for (int k = 0; k < 3; ++k) {
            ellipsePath(cr, xs[i], base + 4 + k * 10, 64 - k * 6 + k * 14, 10 + k * 3);
            cairo_set_line_width(cr, 3);
            setColor(cr, hex(0xd7f6ff, 0.5 - 0.14 * k));
            cairo_stroke(cr);
        }
        DuckPose p;
        p.happy = i == 2;
        p.wing = i == 2 ? 0.6 : 0.1 * i;
        p.look = (i < 2) ? 1 : (i > 2 ? -0.5 : 0);
        p.headTilt = i == 4 ? -0.15 : (i == 0 ? 0.12 : 0);
        drawDuck(cr, order[i], xs[i], base + 8, 1.95, p);
    }
}

void gameBg(cairo_t* cr, const Cell& c) {
    Placement pl{384, 568, double(c.w), double(c.h)};
    duskLake(cr, c.w, c.h, pl.py(930), 21);
    sunGlow(cr, pl.px(470), pl.py(940), 160);
    // The board: 10 x 11 cells of 64 points, rows from y 142, columns from x 32.
    roundedRect(cr, pl.px(-4), pl.py(822), 648, 720, 26);
    setColor(cr, hex(0x163e63, 0.42));
    cairo_fill(cr);
    for (int r = 0; r < 11; ++r)
        for (int col = 0; col < 10; ++col) {
            double x = pl.px(32 + 64 * col), y = pl.py(142 + 64 * r);
            roundedRect(cr, x - 29, y - 29, 58, 58, 14);
            setColor(cr, (r + col) % 2 ? hex(0x9be7ff, 0.16) : hex(0xd0f4ff, 0.22));
            cairo_fill(cr);
        }
    // A shelf hanging under the top bar (which covers its upper part) as wide as the selection hint
    // and its points figure, which runs past the hint's own picture to x 600: the figure always sits
    // on it.
    roundedRect(cr, pl.px(92), pl.py(1030), 530, 62, 22);
    setColor(cr, kShelf);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // Shore under the board, where the banner sits.
    cairo_move_to(cr, 0, pl.py(104));
    for (double x = 0; x <= c.w; x += 32) cairo_line_to(cr, x, pl.py(100 + 8 * std::sin(x * 0.05)));
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    setVerticalGradient(cr, pl.py(110), c.h, hex(0x7cc46a), hex(0x3f8a47));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

void comboBg(cairo_t* cr, const Cell& c) {
    // Nearly opaque: the label flies over the ducks, and its digits must read over any of them.
    roundedRect(cr, 3, 3, c.w - 6, c.h - 6, (c.h - 6) / 2);
    setColor(cr, hex(0x2a1f4d, 0.9));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, hex(0xfff3c4, 0.85));
    cairo_stroke(cr);
}

void numboomBg(cairo_t* cr, const Cell& c) {
    ovalBurst(cr, c.w / 2, c.h / 2, c.w, c.h, 16, hex(0xfff3b0, 0.5));
    roundedRect(cr, 22, 10, c.w - 44, c.h - 20, (c.h - 20) / 2);
    setVerticalGradient(cr, 10, c.h - 10, hex(0x7fe9ff, 0.9), hex(0x2a86d4, 0.9));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

// The hint's ring over one duck: a cool cyan, dashed, with four sparkles at the corners, so it never
// reads as the warm amber rim of a selection. The middle stays clear: the duck shows through.
void hintGlow(cairo_t* cr, const Cell& c) {
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = c.w / 2.0 - 7;
    cairo_set_line_width(cr, 9);
    setColor(cr, hex(0x0b3a5c, 0.55));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    const double dash[2] = {9, 5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 5);
    setColor(cr, hex(0x7ff6ff));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2, sx = cx + (r + 1) * std::cos(a),
                     sy = cy + (r + 1) * std::sin(a);
        cairo_move_to(cr, sx, sy - 6);
        cairo_line_to(cr, sx + 2, sy - 2);
        cairo_line_to(cr, sx + 6, sy);
        cairo_line_to(cr, sx + 2, sy + 2);
        cairo_line_to(cr, sx, sy + 6);
        cairo_line_to(cr, sx - 2, sy + 2);
        cairo_line_to(cr, sx - 6, sy);
        cairo_line_to(cr, sx - 2, sy - 2);
        cairo_close_path(cr);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }
}

void topBar(cairo_t* cr, const Cell& c) {
    Placement pl{320, 1068, double(c.w), double(c.h)};
    roundedRect(cr, -20, -30, c.w + 40, c.h + 26, 30);
    setVerticalGradient(cr, 0, c.h, hex(0x5b3f9c), hex(0x35266e));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // The pocket that carries the shelf's colour up into the bar where the selection hint's points
    // figure runs past the hint's own picture; its rim continues the hint's top rim.
    auto pocket = [&] {
        cairo_move_to(cr, pl.px(512), c.h - 4);
        cairo_curve_to(cr, pl.px(522), c.h - 4, pl.px(526), pl.py(1010.5), pl.px(538), pl.py(1010.5));
        cairo_line_to(cr, pl.px(600), pl.py(1010.5));
        cairo_curve_to(cr, pl.px(612), pl.py(1010.5), pl.px(618), pl.py(1006), pl.px(624), c.h - 4);
    };
    cairo_new_path(cr);
    pocket();
    cairo_line_to(cr, pl.px(624), c.h);
    cairo_line_to(cr, pl.px(512), c.h);
    cairo_close_path(cr);
    setColor(cr, kShelf);
    cairo_fill(cr);
    cairo_new_path(cr);
    pocket();
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // Score well, wide enough for seven digits (x 219 to 437).
    roundedRect(cr, pl.px(212), pl.py(1094), 232, 54, 22);
    setColor(cr, hex(0x1a1240, 0.6));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, hex(0xb9a7ff, 0.6));
    cairo_stroke(cr);
    TextStyle st = labelStyle(17, Align::Right);
    drawText(cr, "Lv", pl.px(128), pl.py(1132), 40, 28, st);
    drawText(cr, "Round", pl.px(206), pl.py(1132), 64, 28, st);
    drawText(cr, "Target", pl.px(340), pl.py(1132), 84, 28, st);
    st.align = Align::Left;
    drawText(cr, "Score", pl.px(448), pl.py(1080), 60, 28, st);
}

void bonusPanel(cairo_t* cr, const Cell& c) {
    roundedRect(cr, 4, 4, c.w - 8, c.h - 8, 30);
    setVerticalGradient(cr, 0, c.h, hex(0x6b4fb0, 0.92), hex(0x3b2a7a, 0.92));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = labelStyle(30, Align::Right);
    st.family = "Comfortaa";
    drawText(cr, "Board bonus", 14, 12, 250, 46, st);
    drawText(cr, "Ducks left", 14, 82, 190, 46, st);  // clear of a three-digit count from x 218
}

// The selection hint lies over the shelf that hangs under the top bar, in the shelf's own colour, so
// the two read as one tray: the hint covers the top bar's lower rim with its own top rim and has no
// rim at its right end, where the points figure runs on over the shelf and the top bar's pocket
// (x 530 to 618) to x 602.
void hintStrip(cairo_t* cr, const Cell& c) {
    const double r = c.h / 2.0, top = 1.5;
    cairo_new_path(cr);
    cairo_move_to(cr, c.w, top);
    cairo_line_to(cr, r + 2, top);
    cairo_arc_negative(cr, r + 2, r, r - top, -M_PI / 2, M_PI / 2);
    cairo_line_to(cr, r + 2, c.h);
    cairo_line_to(cr, c.w, c.h);
    cairo_close_path(cr);
    setColor(cr, kShelf);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, c.w, top);
    cairo_line_to(cr, r + 2, top);
    // Down the left end only to where it meets the top bar's rim (12 pixels from the top); below
    // that the shelf's own rim is the border.
    cairo_arc_negative(cr, r + 2, r, r - top, -M_PI / 2, -M_PI + std::asin((r - 12) / (r - top)));
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = labelStyle(22, Align::Right);
    drawText(cr, "Ducks", 8, 2, 114, c.h - 4, st);     // the count follows at x 168, 110 at most
    drawText(cr, "Points", 190, 2, 180, c.h - 4, st);  // five-digit points start at x 386
}

void praise(cairo_t* cr, const Cell& c) {
    static const std::map<std::string, std::pair<uint32_t, uint32_t>> colours = {
        {"Good!", {0xc8ffb0, 0x3fbf4a}},
        {"Great!", {0xbdf4ff, 0x2a96d4}},
        {"Excellent!", {0xfff2a8, 0xff8a1a}},
        {"Amazing!", {0xffd0f0, 0xe0408a}},
    };
    auto it = colours.find(c.text);
    Rgba top = it != colours.end() ? hex(it->second.first) : hex(0xffffff);
    Rgba bottom = it != colours.end() ? hex(it->second.second) : toneDark(0);
    // The word keeps a margin of a fifth of the cell on each side: the game shows it from scale 2 or 3
    // down to 1, and a word drawn edge to edge would start far past the screen's sides.
    double mx = c.w * 0.2, my = c.h * 0.2;
    ovalBurst(cr, c.w / 2, c.h / 2, c.w - 2 * mx, c.h - 2 * my, 12, top.alpha(0.55), 0.2);
    bigWord(cr, c.text, mx, my, c.w - 2 * mx, c.h - 2 * my, c.h * 0.45, hex(0xffffff).mix(top, 0.4), bottom);
    sparkle(cr, mx + c.w * 0.02, my + c.h * 0.04, 10, hex(0xfff8d0));
    sparkle(cr, c.w - mx - c.w * 0.02, c.h - my - c.h * 0.04, 12, hex(0xfff8d0));
}

void banner(cairo_t* cr, const Cell& c) {
    ovalBurst(cr, c.w / 2, c.h / 2, c.w, c.h, 16, hex(0xfff1b8, 0.5));
    double bw = c.w - 60, bh = 96, bx = 30, by = (c.h - bh) / 2 + 20;
    slab(cr, bx, by, bw, bh, 30, toneLight(5), toneDark(5), 5, true);
    TextStyle st = titleStyle(54);
    drawText(cr, c.text, bx + 14, by + 4, bw - 28, bh - 12, st);
    for (int i = 0; i < 3; ++i) {
        double sx = c.w / 2 + (i - 1) * 70, sy = by - 24 + (i == 1 ? -10 : 0);
        starPath(cr, sx, sy, i == 1 ? 30 : 22, i == 1 ? 13 : 10, 5);
        setVerticalGradient(cr, sy - 30, sy + 30, hex(0xfff6a8), hex(0xffb300));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
}

void badge(cairo_t* cr, const Cell& c) {
    roundedRect(cr, 2, 2, c.w - 4, c.h - 4, (c.h - 4) / 2);
    setVerticalGradient(cr, 0, c.h, toneLight(5), toneDark(5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    drawPictogram(cr, "check", 16, c.h / 2, 22);
    TextStyle st = titleStyle(15);
    st.outlineWidth = 2.5;
    drawText(cr, c.text, 26, 4, c.w - 30, c.h - 8, st);
}

void stageText(cairo_t* cr, const Cell& c) {
    // The game draws the number at x 322 (round) or from x ~340 (target) in this strip.
    // The slab runs to the strip's ends: a five-digit target's last digit is centred 6 pixels from
    // the right end.
    bool round = c.text == "Round";
    slab(cr, 1, 4, c.w - 2, c.h - 8, 16, toneLight(round ? 1 : 0), toneDark(round ? 1 : 0), 4, true);
    TextStyle st = titleStyle(40);
    drawText(cr, c.text, 24, 6, round ? 250 : 300, c.h - 16, st);
    if (round) {
        // A well as wide as two digits (centred at 304 and 340).
        roundedRect(cr, 278, c.h / 2 - 30, 88, 56, 28);
        setColor(cr, hex(0x1a1240, 0.35));
        cairo_fill(cr);
    }
}

void itemPanel(cairo_t* cr, const Cell& c) {
    roundedRect(cr, 4, -30, c.w - 8, c.h + 26, 30);
    setVerticalGradient(cr, 0, c.h, hex(0x6fd9e8), hex(0x2f86c4));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // Tray behind the five colour buttons.
    roundedRect(cr, 106, 66, 516, 100, 26);
    setColor(cr, hex(0x1a1240, 0.3));
    cairo_fill(cr);
    // The count's well beside the shop button (up to three digits, x 79 to 133, centred 56 from the
    // bottom); the first colour button covers its right end.
    roundedRect(cr, 72, c.h - 56 - 19, 72, 38, 19);
    setColor(cr, hex(0x1a1240, 0.75));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

// Skill announcement frames: pop in, hold with turning rays, fade out.
void skillAnnounce(cairo_t* cr, const Cell& c, int frames, const Rgba& light, const Rgba& dark,
                   const std::string& word, const std::string& small) {
    int i = c.param;
    double t = double(i) / (frames - 1);
    double scale, alpha = 1;
    if (i < 6) {
        double u = i / 5.0;
        scale = 0.3 + 0.95 * u - 0.15 * u * u * u;  // overshoots a little
    } else if (i < frames - 6) {
        scale = 1.0 + 0.03 * std::sin((i - 6) * 0.8);
    } else {
        // Fades towards the end; the game hides the sprite after the last frame.
        double u = (i - (frames - 6)) / 5.0;
        scale = 1.0 + 0.1 * u;
        alpha = 1 - 0.7 * u;
    }
    cairo_push_group(cr);
    cairo_translate(cr, c.w / 2, c.h / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -c.w / 2, -c.h / 2);
    ovalBurst(cr, c.w / 2, c.h / 2, c.w, c.h, 12, light.alpha(0.7), t * 1.5);
    bigWord(cr, word, c.w * 0.12, c.h * 0.02, c.w * 0.76, c.h * 0.7, c.h * 0.62,
            hex(0xffffff).mix(light, 0.3), dark);
    TextStyle st = titleStyle(c.h * 0.18);
    drawText(cr, small, c.w * 0.15, c.h * 0.68, c.w * 0.7, c.h * 0.28, st);
    for (int k = 0; k < 3; ++k) {
        double a = t * 4 + k * 2.1;
        sparkle(cr, c.w / 2 + std::cos(a) * c.w * 0.36, c.h / 2 + std::sin(a) * c.h * 0.36, 8 + 3 * k,
                hex(0xfffbe0));
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void missionBar(cairo_t* cr, const Cell& c) {
    roundedRect(cr, 4, 4, c.w - 8, c.h + 30, 28);
    setVerticalGradient(cr, 0, c.h, hex(0x5b3f9c), hex(0x35266e));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = labelStyle(16, Align::Left);
    st.fill = hex(0xfff3a0);
    st.fillBottom = hex(0xffc94a);
    drawText(cr, c.text, 110, 8, 300, 24, st);
}

void mapName(cairo_t* cr, const Cell& c) {
    int m = c.param;
    slab(cr, 3, 3, c.w - 6, c.h - 6, (c.h - 6) / 2, toneLight(m % 6), toneDark(m % 6), 3.5, false);
    TextStyle st = titleStyle(26);
    drawText(cr, "Map " + std::to_string(m) + "  " + c.text, 12, 4, c.w - 24, c.h - 8, st);
}

void popupPanel(cairo_t* cr, const Cell& c, const std::string& title, const std::string& body, int tone) {
    drawPanel(cr, 0, 20, c.w, c.h - 20, title, tone);
    drawText(cr, body, 60, 110, c.w - 120, 120, bodyStyle(30));
}

void homeMenu(cairo_t* cr, const Cell& c) {
    // Laid out around local x 384 (the scene's x 320) like its buttons.
    Placement pl{384, 568, double(c.w), double(c.h)};
    dim(cr, c.w, c.h);
    drawPanel(cr, pl.px(100), pl.py(1012), 568, 720, "", 4);
    TextStyle st = titleStyle(28);
    drawText(cr, "Level", pl.px(424), pl.py(944), 96, 44, st);
    st = labelStyle(22, Align::Left);
    st.fill = toneDark(4);
    st.fillBottom = toneDark(4);
    st.outlineWidth = 0;
    drawText(cr, "Missions of this level", pl.px(140), pl.py(866), 400, 36, st);
    for (double y : {796.0, 752.0, 708.0}) {
        roundedRect(cr, pl.px(132), pl.py(y + 20), 504, 40, 20);
        setColor(cr, hex(0x6b4fb0, 0.85));
        cairo_fill(cr);
    }
}

void mapBg(cairo_t* cr, const Cell& c) {
    Placement pl{384, 568, double(c.w), double(c.h)};
    // Seen from the hill: a lake that fills the view, the dusk sky in a band at the top.
    duskLake(cr, c.w, c.h, pl.py(1000), 31);
    Rng rng(33);
    for (int i = 0; i < 10; ++i)
        lilyPad(cr, rng.range(0, c.w), pl.py(rng.range(180, 960)), rng.range(14, 26), rng.uniform() < 0.3);
    // Top bar band, opaque, with a flat well under each figure the map and level screens draw on it
    // (role level, gold and the leaderboard total, at y 1098 on the map and 1102 on the levels).
    roundedRect(cr, -20, -20, c.w + 40, pl.py(1070) + 20, 26);
    setColor(cr, hex(0x2e2166));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    const double wells[3][2] = {{76, 148}, {210, 378}, {474, 628}};
    for (const auto& wl : wells) {
        roundedRect(cr, pl.px(wl[0]), pl.py(1124), wl[1] - wl[0], 48, 20);
        setColor(cr, hex(0x1a1240));
        cairo_fill(cr);
    }
    // Shore with the row of buttons.
    cairo_move_to(cr, 0, pl.py(170));
    for (double x = 0; x <= c.w; x += 32) cairo_line_to(cr, x, pl.py(166 + 10 * std::sin(x * 0.04)));
    cairo_line_to(cr, c.w, c.h);
    cairo_line_to(cr, 0, c.h);
    cairo_close_path(cr);
    setVerticalGradient(cr, pl.py(170), c.h, hex(0x9ad46e), hex(0x4a9a4e));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

// The islands' share of their cells, and where the map screen places each (cell centres, design
// points, maps 1 to 5), so the stepping stones between them can keep off them.
constexpr double kIslandScale = 0.82;
constexpr double kIslandAt[5][2] = {{156, 396}, {478, 412}, {322, 600}, {158, 776}, {458, 834}};

void mapIsland(cairo_t* cr, const Cell& c) {
    int map = c.param / 10, state = c.param % 10;  // 0 open, 1 pressed, 2 locked
    bool locked = state == 2, pressed = state == 1;
    double dy = pressed ? 4 : 0;
    // The maps stand 160 to 230 points apart, so each island keeps to the middle of its cell; the
    // bottom stays clear for the pass count drawn under the button.
    double cx = c.w / 2, cy = 112 + dy, rx = 112, ry = 78;
    // Drawn at 0.82 of the cell around its centre: neighbouring maps stand as little as 164 points
    // apart across and 176 up, and a full-size island's name ribbon ran over the next one's badge.
    cairo_translate(cr, c.w / 2, c.h / 2);
    cairo_scale(cr, kIslandScale, kIslandScale);
    cairo_translate(cr, -c.w / 2, -c.h / 2);
    cairo_push_group(cr);
    ellipsePath(cr, cx, cy + 12, rx + 4, ry + 5);
    setColor(cr, hex(0xd7f6ff, 0.4));
    cairo_fill(cr);
    ellipsePath(cr, cx, cy + 6, rx, ry);
    setVerticalGradient(cr, cy - ry, cy + ry, hex(0xffe6a8), hex(0xe8b86a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    ellipsePath(cr, cx, cy - 4, rx - 16, ry - 18);
    static const uint32_t grass[5][2] = {{0x9be36a, 0x4caf50},
                                         {0x8fe3b0, 0x36a36e},
                                         {0xffc38a, 0xe5793f},
                                         {0xb6e66a, 0x5c9e3a},
                                         {0xb9c6ff, 0x6a6fd0}};
    setVerticalGradient(cr, cy - ry, cy + ry, hex(grass[map - 1][0]), hex(grass[map - 1][1]));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // Landmark of each map, on the left of the island.
    double lx = cx - 44, ly = cy + 6;
    switch (map) {
        case 1:
            for (int i = 0; i < 4; ++i) reed(cr, lx - 20 + i * 12, ly + 8, 56 + 8 * (i % 2), 5);
            break;
        case 2:
            lilyPad(cr, lx - 6, ly, 22, true);
            lilyPad(cr, lx + 30, ly + 22, 14, true);
            break;
        case 3:
            roundedRect(cr, lx - 40, ly - 14, 74, 13, 5);
            setColor(cr, hex(0xa06a3f));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColor(cr, kInk);
            cairo_stroke(cr);
            for (int i = 0; i < 3; ++i) {
                cairo_rectangle(cr, lx - 36 + i * 28, ly - 5, 8, 24);
                setColor(cr, hex(0x7a4a2a));
                cairo_fill_preserve(cr);
                setColor(cr, kInk);
                cairo_stroke(cr);
            }
            break;
        case 4:
            roundedRect(cr, lx - 6, ly - 24, 12, 40, 3);
            setColor(cr, hex(0x7a4a2a));
            cairo_fill(cr);
            for (int i = 0; i < 6; ++i) {
                cairo_move_to(cr, lx, ly - 46);
                cairo_curve_to(cr, lx - 24 + i * 9, ly - 56, lx - 32 + i * 11, ly - 20, lx - 28 + i * 11,
                               ly + 6);
                cairo_set_line_width(cr, 5);
                setColor(cr, hex(0x6fcf5a));
                cairo_stroke(cr);
            }
            break;
        default:
            cairo_new_sub_path(cr);
            cairo_arc(cr, lx, ly - 36, 18, 0, 2 * M_PI);
            setColor(cr, hex(0xfff6c8));
            cairo_fill(cr);
            for (int i = 0; i < 4; ++i) {
                roundedRect(cr, lx - 30 + i * 14, ly - 16, 9, 40, 4);
                setColor(cr, hex(0xd7f6ff, 0.9));
                cairo_fill(cr);
            }
            break;
    }
    // A duck at home on every open island.
    if (!locked) {
        DuckPose p;
        p.happy = pressed;
        drawDuck(cr, (map + 1) % 5, cx + 48, cy + 30, 1.0, p);
    }
    // Number badge and name ribbon.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - 92, cy - 52, 27, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - 79, cy - 25, toneLight(map % 6), toneDark(map % 6));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = titleStyle(32);
    drawText(cr, std::to_string(map), cx - 119, cy - 79, 54, 54, st);
    slab(cr, cx - 106, cy + 64, 212, 46, 23, toneLight(map % 6), toneDark(map % 6), 4, false);
    st = titleStyle(24);
    drawText(cr, c.text, cx - 98, cy + 66, 196, 40, st);
    if (locked) drawPictogram(cr, "lock", cx + 40, cy - 2, 80);
    cairo_pattern_t* island = cairo_pop_group(cr);
    cairo_set_source(cr, island);
    cairo_paint(cr);
    if (locked) {
        // Grey the island down (blend modes masked by the island itself, so the ground stays clear),
        // then put the lock back on top in colour.
        cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
        setColor(cr, hex(0x808080));
        cairo_mask(cr, island);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        setColor(cr, hex(0x2a1f4d, 0.3));
        cairo_mask(cr, island);
        drawPictogram(cr, "lock", cx + 40, cy - 2, 80);
    }
    cairo_pattern_destroy(island);
}

bool onIsland(double x, double y) {
    // An island's oval, its number badge and its ribbon, in design points around its cell centre (y
    // up), with room for a stone's own size.
    for (const auto& at : kIslandAt) {
        double dx = (x - at[0]) / (118 * kIslandScale + 10),
               dy = (y - (at[1] + 37 * kIslandScale)) / (86 * kIslandScale + 6);
        if (dx * dx + dy * dy < 1) return true;
        if (std::hypot(x - (at[0] - 92 * kIslandScale), y - (at[1] + 95 * kIslandScale)) <
            27 * kIslandScale + 14)
            return true;
        if (std::fabs(x - at[0]) < 110 * kIslandScale && y < at[1] - 18 * kIslandScale &&
            y > at[1] - 70 * kIslandScale)
            return true;
    }
    return false;
}

void mapPath(cairo_t* cr, const Cell& c) {
    // Stepping stones across the water between two islands; a stone that would lie on an island is
    // left out. Where the map screen places each path (centres, design points).
    static const double kPathAt[4][2] = {{300, 368}, {440, 526}, {266, 656}, {314, 788}};
    int n = std::max(2, int(std::hypot(c.w, c.h) / 34));
    bool rising = c.param % 2 == 1;
    const double* at = kPathAt[std::clamp(c.param, 0, 3)];
    std::vector<std::pair<double, double>> stones, onLand;
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        double x = c.w * (0.12 + 0.76 * t);
        double y = c.h * (rising ? 0.75 - 0.5 * t : 0.3 + 0.4 * t);
        (onIsland(at[0] - c.w / 2.0 + x, at[1] + c.h / 2.0 - y) ? onLand : stones).push_back({x, y});
    }
    // A path placed wholly over an island (Sunset Pier's, by its place on the screen) keeps its
    // stones: they lead off that island's edge.
    if (stones.empty()) stones = onLand;
    for (const auto& [x, y] : stones) {
        ellipsePath(cr, x, y, 14, 9);
        setVerticalGradient(cr, y - 9, y + 9, hex(0xe8e0f0), hex(0x9c90b8));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
}

void levelBoard(cairo_t* cr, const Cell& c) {
    drawPanel(cr, 0, 0, c.w, c.h, "", 1);
    TextStyle st = labelStyle(26, Align::Center);
    st.fill = toneDark(1);
    st.fillBottom = toneDark(1);
    st.outlineWidth = 0;
    st.family = "Comfortaa";
    drawText(cr, "Choose a level", 40, 8, c.w - 80, 36, st);
}

void levelButton(cairo_t* cr, const Cell& c) {
    bool gold = c.param >= 10;
    int state = c.param % 10;  // 0 playable, 1 pressed, 2 passed, 3 passed pressed, 4 locked
    bool pressed = state == 1 || state == 3, passed = state == 2 || state == 3, locked = state == 4;
    double cx = c.w / 2, cy = c.h / 2 - 2 + (pressed ? 4 : 0), r = 54;
    Rgba light, dark;
    if (locked) {
        light = hex(0xcfc8dc);
        dark = hex(0x8f86a6);
    } else if (gold) {
        light = hex(0xfff0a0);
        dark = hex(0xf0a11a);
    } else if (passed) {
        light = toneLight(3);
        dark = toneDark(3);
    } else {
        light = toneLight(1);
        dark = toneDark(1);
    }
    if (pressed) {
        light = light.scaled(0.86);
        dark = dark.scaled(0.86);
    }
    if (!pressed) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + 5, r, 0, 2 * M_PI);
        setColor(cr, kInk.alpha(0.35));
        cairo_fill(cr);
    }
    // A lily pad with its notch, the number sits in the middle.
    cairo_move_to(cr, cx, cy - r * 0.55);
    cairo_arc(cr, cx, cy, r, -M_PI / 2 + 0.16, 1.5 * M_PI - 0.16);
    cairo_close_path(cr);
    setVerticalGradient(cr, cy - r, cy + r, light, dark);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    ellipsePath(cr, cx - 14, cy - 26, 22, 10);
    setColor(cr, hex(0xffffff, 0.4));
    cairo_fill(cr);
    if (gold) {
        // Coins around a gold level.
        for (int i = 0; i < 3; ++i) drawCoin(cr, cx - 34 + i * 34, cy + r - 4 + (i == 1 ? 6 : 0), 12);
    }
    if (locked) {
        drawPictogram(cr, "lock", cx, cy + 2, 58);
    } else if (passed) {
        for (int i = 0; i < 3; ++i) {
            double sx = cx - 30 + i * 30, sy = cy - r + 4 - (i == 1 ? 6 : 0);
            starPath(cr, sx, sy, 13, 6, 5);
            setVerticalGradient(cr, sy - 13, sy + 13, hex(0xfff6a8), hex(0xffb300));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2.5);
            setColor(cr, kInk);
            cairo_stroke(cr);
        }
    } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r + 7, 0, 2 * M_PI);
        cairo_set_line_width(cr, 3);
        setColor(cr, hex(0xfff6c8, 0.9));
        cairo_stroke(cr);
    }
}

void briefingCard(cairo_t* cr, const Cell& c) {
    // The level number is drawn at x 326 of this card, 39 pixels below its top.
    drawPanel(cr, 0, 0, c.w, c.h, "", 1);
    TextStyle st = titleStyle(40);
    st.align = Align::Right;
    drawText(cr, c.text, 100, 12, 186, 56, st);
    st = labelStyle(20, Align::Left);
    st.fill = toneDark(1);
    st.fillBottom = toneDark(1);
    st.outlineWidth = 0;
    drawText(cr, "Missions", 48, 74, 200, 28, st);
}

void missionPlate(cairo_t* cr, const Cell& c) {
    roundedRect(cr, 3, 3, c.w - 6, c.h - 6, 20);
    setVerticalGradient(cr, 0, c.h, hex(0x7f63c4), hex(0x56409a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

void goldBadge(cairo_t* cr, const Cell& c) {
    static const uint32_t rim[3] = {0xe0925a, 0xdfe6f0, 0xffd24a};
    static const char* const mult[3] = {"x2", "x3", "x5"};
    int t = std::clamp(c.param, 1, 3) - 1;
    // Ribbon tails.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, c.w / 2 + side * 8, 60);
        cairo_line_to(cr, c.w / 2 + side * 30, c.h - 4);
        cairo_line_to(cr, c.w / 2 + side * 18, c.h - 14);
        cairo_line_to(cr, c.w / 2 + side * 6, c.h - 2);
        cairo_close_path(cr);
        setColor(cr, toneDark(2));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
    starPath(cr, c.w / 2, 48, 46, 38, 12);
    setVerticalGradient(cr, 4, 92, hex(rim[t]).mix(kWhite, 0.4), hex(rim[t]).scaled(0.8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    drawCoin(cr, c.w / 2, 38, 16);
    TextStyle st = titleStyle(26);
    drawText(cr, mult[t], 18, 52, c.w - 36, 34, st);
}

void summaryBg(cairo_t* cr, const Cell& c) {
    Placement pl{384, 568, double(c.w), double(c.h)};
    duskLake(cr, c.w, c.h, pl.py(300), 41);
    sunGlow(cr, pl.px(320), pl.py(700), 340);
    Rng rng(43);
    static const uint32_t conf[5] = {0xffd83d, 0xff5b5b, 0x4fa9f5, 0x5fd06a, 0xffffff};
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, c.w), y = rng.range(0, c.h * 0.7);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, M_PI));
        roundedRect(cr, -5, -2.5, 10, 5, 2);
        cairo_restore(cr);
        setColor(cr, hex(conf[i % 5], 0.7));
        cairo_fill(cr);
    }
}

void summaryPanel(cairo_t* cr, const Cell& c) {
    drawPanel(cr, 0, 14, c.w, c.h - 14, c.text, c.param == 2 ? 5 : 1);
    TextStyle st = labelStyle(24, Align::Right);
    st.fill = toneDark(4);
    st.fillBottom = toneDark(4);
    st.outlineWidth = 0;
    st.family = "Comfortaa";
    if (c.param == 0) {
        // Rows of the score panel; the game draws each number right-aligned at x 406.
        drawText(cr, "Level score", 40, 292, 250, 32, st);
        drawText(cr, "Rounds cleared", 40, 324, 250, 32, st);
        drawText(cr, "Leaderboard total", 40, 356, 250, 32, st);
    } else if (c.param == 1) {
        // The experience track, under the bars: it stays in place while the filled bar slides over it
        // (the panel places the bars at y 186 from its bottom, the track spans x 159..429).
        roundedRect(cr, 150, c.h - 186 - 19, 281, 38, 19);
        setVerticalGradient(cr, c.h - 205, c.h - 167, hex(0x4a3a80), hex(0x2a1f4d));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
    } else if (c.param == 2) {
        drawText(cr, "Score bonus", 40, 342, 300, 32, st);
        drawText(cr, "Gold bonus", 40, 382, 300, 32, st);
        st.align = Align::Left;
        drawText(cr, "%", 412, 342, 40, 32, st);
        drawText(cr, "%", 412, 382, 40, 32, st);
    }
}

void ribbonUpper(cairo_t* cr, const Cell& c) {
    double bw = c.w - 20, bh = 96, bx = 10, by = 70;
    slab(cr, bx, by, bw, bh, 24, toneLight(0), toneDark(0), 5, true);
    TextStyle st = titleStyle(52);
    drawText(cr, c.text, bx + 10, by + 4, bw - 20, bh - 12, st);
    starPath(cr, c.w / 2, 38, 34, 15, 5);
    setVerticalGradient(cr, 4, 72, hex(0xfff6a8), hex(0xffb300));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

void ribbonLower(cairo_t* cr, const Cell& c) {
    // Wings behind the medal and the ribbon.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            double x0 = c.w / 2 + side * (70 + k * 50), y0 = 90 + k * 22;
            cairo_save(cr);
            cairo_translate(cr, x0, y0);
            cairo_rotate(cr, side * (0.35 + 0.25 * k));
            ellipsePath(cr, 0, 0, 58, 24);
            cairo_restore(cr);
            setVerticalGradient(cr, y0 - 30, y0 + 30, toneLight(1), toneDark(1));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            setColor(cr, kInk);
            cairo_stroke(cr);
        }
    }
}

void medal(cairo_t* cr, const Cell& c) {
    double cx = c.w / 2, cy = c.h / 2;
    starPath(cr, cx, cy, c.w / 2 - 4, c.w / 2 - 18, 16);
    setVerticalGradient(cr, 0, c.h, hex(0xfff0a0), hex(0xf0a11a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, c.w / 2 - 34, 0, 2 * M_PI);
    setVerticalGradient(cr, 0, c.h, toneLight(4), toneDark(4));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = titleStyle(16);
    drawText(cr, "LEVEL", cx - 40, cy - 70, 80, 22, st);
}

void barFrame(cairo_t* cr, const Cell& c) {
    // The left end of the experience bar, hanging off the panel on purpose: a gold badge holder that
    // covers the sliding bar wherever it is left of the track (the bar's band is y 31..69 of this
    // picture, the track starts at x 269), and the role-level badge (the game draws the level at x 252).
    roundedRect(cr, -30, 24, 300, 52, 26);
    setVerticalGradient(cr, 24, 76, toneLight(5), toneDark(5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // A groove along the holder, and studs, so it reads as a made piece rather than a stray strip.
    roundedRect(cr, -20, 42, 218, 16, 8);
    setColor(cr, toneDark(5).scaled(0.78));
    cairo_fill(cr);
    for (double x : {40.0, 110.0, 180.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 50, 5, 0, 2 * M_PI);
        setColor(cr, hex(0xfff3c0));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 252, 50, 42, 0, 2 * M_PI);
    setVerticalGradient(cr, 8, 92, toneLight(5), toneDark(5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = titleStyle(15);
    st.outlineWidth = 3;
    drawText(cr, c.text, 232, 12, 40, 20, st);
}

void barStrip(cairo_t* cr, double x, double w, double h, bool filled, bool capLeft, bool capRight) {
    double r = h / 2 - 2;
    cairo_new_path(cr);
    if (capLeft)
        cairo_arc(cr, x + r + 2, h / 2, r, M_PI / 2, 1.5 * M_PI);
    else
        cairo_move_to(cr, x, h - 2), cairo_line_to(cr, x, 2);
    if (capRight)
        cairo_arc(cr, x + w - r - 2, h / 2, r, -M_PI / 2, M_PI / 2);
    else
        cairo_line_to(cr, x + w, 2), cairo_line_to(cr, x + w, h - 2);
    cairo_close_path(cr);
    if (filled)
        setVerticalGradient(cr, 0, h, hex(0x9ff6ff), hex(0x2a96d4));
    else
        setVerticalGradient(cr, 0, h, hex(0x2a1f4d, 0.55), hex(0x4a3590, 0.55));
    cairo_fill(cr);
    if (filled) {
        roundedRect(cr, x + 6, 6, w - 12, h * 0.28, 4);
        setColor(cr, hex(0xffffff, 0.45));
        cairo_fill(cr);
    }
}

void barOutline(cairo_t* cr, double w, double h, bool capLeft, bool capRight) {
    double r = h / 2 - 2;
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_move_to(cr, capLeft ? r + 2 : 0, 2);
    cairo_line_to(cr, capRight ? w - r - 2 : w, 2);
    cairo_move_to(cr, capLeft ? r + 2 : 0, h - 2);
    cairo_line_to(cr, capRight ? w - r - 2 : w, h - 2);
    cairo_stroke(cr);
    if (capLeft) {
        cairo_arc(cr, r + 2, h / 2, r, M_PI / 2, 1.5 * M_PI);
        cairo_stroke(cr);
    }
    if (capRight) {
        cairo_arc(cr, w - r - 2, h / 2, r, -M_PI / 2, M_PI / 2);
        cairo_stroke(cr);
    }
}

void barStill(cairo_t* cr, const Cell& c) {
    // Filled on the left half, empty track on the right: the game takes a 270-pixel window whose
    // share of filled bar is the percentage.
    double half = c.w / 2.0;
    barStrip(cr, 0, half, c.h, true, true, false);
    barStrip(cr, half, half, c.h, false, false, true);
    barOutline(cr, c.w, c.h, true, true);
}

void barMoving(cairo_t* cr, const Cell& c) {
    barStrip(cr, 0, c.w, c.h, true, false, true);
    barOutline(cr, c.w, c.h, false, true);
}

void rays(cairo_t* cr, const Cell& c) {
    cairo_push_group(cr);
    burst(cr, c.w / 2, c.h / 2, c.w / 2, 18, hex(0xfff3c0, 0.55));
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void attributeBg(cairo_t* cr, const Cell& c) {
    Placement pl{320, 568, double(c.w), double(c.h)};
    duskLake(cr, c.w, c.h, pl.py(820), 51);
    // Header: role level badge, experience and the bonuses.
    // Opaque and flat, so the figures on it never float over the sky behind.
    roundedRect(cr, 14, pl.py(1040), c.w - 28, 230, 30);
    setColor(cr, hex(0x2e2166));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = titleStyle(34);
    st.align = Align::Left;
    drawText(cr, "Duck skills", 28, pl.py(1030), 300, 52, st);
    cairo_new_sub_path(cr);
    // Large enough for a two-digit level in its big digits.
    cairo_arc(cr, pl.px(84), pl.py(862), 62, 0, 2 * M_PI);
    setVerticalGradient(cr, pl.py(924), pl.py(800), toneLight(5), toneDark(5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // A flat face inside the rim, where the level's digits go.
    cairo_new_sub_path(cr);
    cairo_arc(cr, pl.px(84), pl.py(862), 56, 0, 2 * M_PI);
    setColor(cr, toneLight(5).mix(toneDark(5), 0.35));
    cairo_fill(cr);
    // The badge's "Lv" label is on the experience cover, which lies over the badge's top.
    // Bar track under the sliding experience bar.
    roundedRect(cr, pl.px(150), pl.py(932), 372, 28, 14);
    setColor(cr, hex(0x2a1f4d, 0.8));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    st = labelStyle(20, Align::Right);
    drawText(cr, "Score bonus", pl.px(250), pl.py(896), 180, 32, st);
    drawText(cr, "Gold bonus", pl.px(250), pl.py(864), 180, 32, st);
    st.align = Align::Left;
    drawText(cr, "%", pl.px(494), pl.py(896), 30, 32, st);
    drawText(cr, "%", pl.px(494), pl.py(864), 30, 32, st);
    // One row per colour, with the duck of that colour at the left.
    static const double rowY[5] = {758, 624, 488, 352, 216};
    static const int colour[5] = {1, 4, 0, 2, 3};
    for (int i = 0; i < 5; ++i) {
        double top = pl.py(rowY[i] + 40), bottom = pl.py(rowY[i] - 80);
        roundedRect(cr, 14, top, c.w - 28, bottom - top, 26);
        setVerticalGradient(cr, top, bottom, hex(0x6b4fb0, 0.8), hex(0x3b2a7a, 0.8));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
        DuckPose p;
        drawDuck(cr, colour[i], 74, pl.py(rowY[i] - 62), 1.1, p);
    }
}

void upgradePanel(cairo_t* cr, const Cell& c) {
    Placement pl{384, 568, double(c.w), double(c.h)};
    dim(cr, c.w, c.h);
    drawPanel(cr, pl.px(120), pl.py(840), 528, 540, "", 4);
    TextStyle st = labelStyle(20, Align::Center);
    st.fill = toneDark(4);
    st.fillBottom = toneDark(4);
    st.outlineWidth = 0;
    drawText(cr, "Price", pl.px(284), pl.py(556), 200, 28, st);
}

void levelStrip(cairo_t* cr, const Cell& c) {
    // The game puts the row's buttons over this strip's right part: everything stays left of x 330.
    int L = c.param;
    roundedRect(cr, 2, 3, 326, c.h - 6, (c.h - 6) / 2);
    setColor(cr, hex(0x1a1240, 0.5));
    cairo_fill(cr);
    TextStyle st = labelStyle(22, Align::Left);
    st.family = "Comfortaa";
    drawText(cr, c.text, 14, 3, 300, 28, st);
    for (int i = 0; i < 6; ++i) {
        double x = 24 + i * 26, y = 42;
        starPath(cr, x, y, 10, 4.5, 5);
        setColor(cr, i < L ? duckBody(c.tone).mix(kWhite, c.tone == 4 ? 0 : 0.15) : hex(0x4a3a80));
        if (i < L && c.tone == 4) setColor(cr, hex(0xe9e3ff));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.2);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
    st.size = 18;
    st.family = "Quicksand";
    drawText(cr, L == 0 ? "not active" : "level " + std::to_string(L) + (L == 6 ? " (max)" : ""), 180, 30,
             140, 24, st);
}

void activationText(cairo_t* cr, const Cell& c) {
    TextStyle st = bodyStyle(24);
    st.family = "Comfortaa";
    st.fill = toneDark(4);
    st.fillBottom = toneDark(4);
    drawText(cr, c.text, 20, 2, c.w - 30, c.h - 4, st);
}

void expCover(cairo_t* cr, const Cell& c) {
    // Placed at x 54 of the screen, so its left 64 pixels lie off the screen; it hides the sliding bar
    // left of the track. "EXP" sits on the part that shows, and the role badge's "Lv" label (which the
    // cover would otherwise hide) rides on it as a gold tab over the badge at screen x 84.
    const double onScreen = 64, badge = 148;
    roundedRect(cr, -20, 2, c.w + 18, c.h - 4, (c.h - 4) / 2);
    setVerticalGradient(cr, 0, c.h, toneLight(4), toneDark(4));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    TextStyle st = titleStyle(18);
    st.outlineWidth = 3;
    drawText(cr, c.text, onScreen + 2, 2, badge - 30 - onScreen - 2, c.h - 4, st);
    roundedRect(cr, badge - 28, 1, 56, c.h - 2, (c.h - 2) / 2);
    setVerticalGradient(cr, 0, c.h, toneLight(5), toneDark(5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    drawText(cr, "Lv", badge - 24, 2, 48, c.h - 4, st);
}

void expBar(cairo_t* cr, const Cell& c) {
    barStrip(cr, 0, c.w, c.h, true, false, true);
    barOutline(cr, c.w, c.h, false, true);
}

void price(cairo_t* cr, const Cell& c) {
    drawCoin(cr, 70, c.h / 2, 30);
    TextStyle st = titleStyle(44);
    st.fill = hex(0xfff27a);
    st.fillBottom = hex(0xffb21a);
    st.align = Align::Left;
    drawText(cr, c.text, 110, 8, c.w - 120, c.h - 16, st);
}

void itemIcon(cairo_t* cr, double cx, double cy, double s) {
    // The recolour item: a paint drop with the five colours.
    dropPath(cr, cx, cy, s);
    setVerticalGradient(cr, cy - s / 2, cy + s / 2, hex(0xffffff), hex(0xd8ccff));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, kInk);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 0.18 * s * std::cos(a), cy + 0.12 * s + 0.18 * s * std::sin(a), 0.08 * s, 0,
                  2 * M_PI);
        setColor(cr, duckBody(i));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        setColor(cr, kInk);
        cairo_stroke(cr);
    }
}

void shopFrame(cairo_t* cr, const Cell& c, const Placement& pl, const std::string& title, double top,
               double goldY) {
    duskLake(cr, c.w, c.h, pl.py(860), hashString(title));
    drawPanel(cr, 20, pl.py(top), c.w - 40, pl.py(120) - pl.py(top), title, 0);
    // Gold display: coin and label left of the number.
    drawCoin(cr, pl.px(404), pl.py(goldY), 22);
    TextStyle st = labelStyle(24, Align::Right);
    st.fill = toneDark(4);
    st.fillBottom = toneDark(4);
    st.outlineWidth = 0;
    st.family = "Comfortaa";
    drawText(cr, "Your gold", pl.px(190), pl.py(goldY + 18), 186, 36, st);
    // Wide enough for seven digits (the number is centred on x 528, 158 points at most).
    roundedRect(cr, pl.px(432), pl.py(goldY + 26), 180, 52, 22);
    setColor(cr, hex(0x2a1f4d, 0.75));
    cairo_fill(cr);
}

void itemShop(cairo_t* cr, const Cell& c) {
    Placement pl{320, 568, double(c.w), double(c.h)};
    shopFrame(cr, c, pl, "Item shop", 1010, 904);
    TextStyle st = bodyStyle(22, Align::Left);
    st.wrap = false;
    drawText(cr, "Recolour items turn one duck into the colour you pick.", pl.px(60), pl.py(860), 520, 40,
             st);
    // What the item does: a yellow duck becomes a red one.
    drawDuck(cr, 0, pl.px(210), pl.py(700), 1.5, DuckPose{});
    cairo_move_to(cr, pl.px(285), pl.py(738));
    cairo_line_to(cr, pl.px(345), pl.py(738));
    cairo_set_line_width(cr, 9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kInk);
    cairo_stroke(cr);
    starPath(cr, pl.px(360), pl.py(738), 16, 7, 5);
    setColor(cr, hex(0xffd54a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    DuckPose happy;
    happy.happy = true;
    happy.wing = 0.5;
    drawDuck(cr, 1, pl.px(440), pl.py(700), 1.5, happy);
    st.family = "Comfortaa";
    st.size = 26;
    st.align = Align::Right;
    drawText(cr, "Items owned", pl.px(150), pl.py(666), 210, 36, st);
    roundedRect(cr, pl.px(380), pl.py(674), 164, 52, 26);
    setColor(cr, hex(0x2a1f4d, 0.75));
    cairo_fill(cr);
    struct Pack {
        double y;
        int items, gold;
    };
    static const Pack packs[3] = {{566, 1, 500}, {458, 5, 2500}, {352, 15, 7500}};
    for (const Pack& p : packs) {
        double top = pl.py(p.y + 46);
        roundedRect(cr, pl.px(52), top, 536, 92, 28);
        setVerticalGradient(cr, top, top + 92, hex(0x7f63c4), hex(0x56409a));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
        itemIcon(cr, pl.px(104), pl.py(p.y), 62);
        TextStyle t = titleStyle(30);
        t.align = Align::Left;
        drawText(cr, std::to_string(p.items) + (p.items == 1 ? " item" : " items"), pl.px(146), top + 4, 200,
                 46, t);
        drawCoin(cr, pl.px(162), top + 66, 13);
        t = labelStyle(24, Align::Left);
        t.fill = hex(0xfff27a);
        t.fillBottom = hex(0xffc23a);
        drawText(cr, std::to_string(p.gold) + " gold", pl.px(180), top + 48, 220, 36, t);
    }
    st = bodyStyle(20, Align::Center);
    st.wrap = false;
    drawText(cr, "Watch a video: +2000 gold", pl.px(344), pl.py(288), 260, 30, st);
}

// One way to earn gold, as a card: a picture on the left, a heading and a line on the right.
void goldCard(cairo_t* cr, double x, double y, double w, double h, int tone, const std::string& heading,
              const std::string& line, const std::function<void(double, double, double)>& picture) {
    slab(cr, x, y, w, h, 24, toneLight(tone), toneDark(tone), 4, true);
    double s = h - 30;
    roundedRect(cr, x + 14, y + 11, s, s, 18);
    setColor(cr, kCream);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, kInk);
    cairo_stroke(cr);
    picture(x + 14 + s / 2, y + 11 + s / 2, s);
    TextStyle st = titleStyle(30);
    st.align = Align::Left;
    drawText(cr, heading, x + s + 30, y + 8, w - s - 44, h * 0.45, st);
    TextStyle body = labelStyle(20, Align::Left);
    drawText(cr, line, x + s + 30, y + h * 0.48, w - s - 44, h * 0.4, body);
}

void coinShop(cairo_t* cr, const Cell& c) {
    Placement pl{320, 568, double(c.w), double(c.h)};
    shopFrame(cr, c, pl, "Coin shop", 1090, 942);
    // The three ways to gold as picture cards, between the gold figure (y 942) and the buttons.
    const double x = pl.px(52), w = 536, h = 128;
    goldCard(cr, x, pl.py(872), w, h, 3, "Pass levels", "Every new level pays gold",
             [&](double cx, double cy, double s) {
                 // A little island with a flag.
                 ellipsePath(cr, cx, cy + s * 0.2, s * 0.4, s * 0.18);
                 setColor(cr, hex(0x7cc46a));
                 cairo_fill_preserve(cr);
                 cairo_set_line_width(cr, 3);
                 setColor(cr, kInk);
                 cairo_stroke(cr);
                 cairo_move_to(cr, cx - s * 0.05, cy + s * 0.18);
                 cairo_line_to(cr, cx - s * 0.05, cy - s * 0.36);
                 cairo_stroke(cr);
                 cairo_move_to(cr, cx - s * 0.05, cy - s * 0.36);
                 cairo_line_to(cr, cx + s * 0.3, cy - s * 0.25);
                 cairo_line_to(cr, cx - s * 0.05, cy - s * 0.12);
                 cairo_close_path(cr);
                 setColor(cr, toneDark(2));
                 cairo_fill_preserve(cr);
                 setColor(cr, kInk);
                 cairo_stroke(cr);
             });
    goldCard(cr, x, pl.py(872) + h + 22, w, h, 5, "Gold levels", "Pay two, three or five times as much",
             [&](double cx, double cy, double s) {
                 for (int i = 0; i < 3; ++i)
                     drawCoin(cr, cx - s * 0.2 + i * s * 0.2, cy + s * 0.12 - i * s * 0.1, s * 0.2);
                 TextStyle st = titleStyle(s * 0.3);
                 drawText(cr, "x5", cx - s * 0.5, cy - s * 0.5, s * 0.55, s * 0.4, st);
             });
    goldCard(cr, x, pl.py(872) + 2 * (h + 22), w, h, 1, "Free gold", "A video in the item shop: +2000",
             [&](double cx, double cy, double s) { drawPictogram(cr, "video", cx, cy, s * 0.8); });
    for (int i = 0; i < 7; ++i) drawCoin(cr, pl.px(200 + i * 40), pl.py(330 + (i % 2) * 18), 22);
}

// The local ads stand-ins: a house banner in the title's colours, the rewarded video's card counting
// down 3, 2, 1 with the coin it pays, and the note that a video is loading.
void standIn(cairo_t* cr, const Cell& c) {
    if (c.param == 0) {
        setVerticalGradient(cr, 0, c.h, kSkyMid, kSkyLow);
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 0, c.w, 3);
        setColor(cr, kHorizon);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) drawDuck(cr, i * 2 % 5, 34 + 34 * i, c.h - 3, 0.55, DuckPose{});
        TextStyle st = titleStyle(30);
        st.align = Align::Left;
        drawText(cr, "Lakeshine", 150, 2, 220, c.h - 4, st);
        TextStyle line = labelStyle(18, Align::Left);
        drawText(cr, "Pop the ducks at dusk!", 380, 4, 250, c.h - 8, line);
        return;
    }
    if (c.param == 5) {
        // The leaderboard: the services draw each board's best at y 700 of the screen (the panel's
        // y 188) with its date 46 points below, right-aligned at x 470 (the panel's x 430).
        drawPanel(cr, 0, 24, c.w, c.h - 24, c.text, 5);
        drawPictogram(cr, "trophy", c.w / 2, 120, 76);
        TextStyle st = labelStyle(24, Align::Left);
        st.fill = st.fillBottom = toneDark(4);
        st.outlineWidth = 0;
        st.family = "Comfortaa";
        drawText(cr, "Best total", 40, 166, 200, 44, st);
        drawText(cr, "on", 40, 220, 200, 28, st);
        roundedRect(cr, 250, 150, 270, 118, 22);
        setColor(cr, hex(0x2a1f4d, 0.8));
        cairo_fill(cr);
        slab(cr, c.w / 2 - 110, c.h - 120, 220, 80, 30, toneLight(2), toneDark(2), 4, true);
        drawText(cr, "Close", c.w / 2 - 100, c.h - 116, 200, 64, titleStyle(36));
        return;
    }
    if (c.param == 4) {
        slab(cr, 2, 2, c.w - 4, c.h - 4, (c.h - 8) / 2, toneLight(1), toneDark(1), 4, true);
        drawPictogram(cr, "video", 56, c.h / 2 - 2, 54);
        TextStyle st = titleStyle(28);
        drawText(cr, c.text, 96, 8, c.w - 110, c.h - 20, st);
        return;
    }
    drawPanel(cr, 0, 24, c.w, c.h - 24, "Free gold", 5);
    drawCoin(cr, 150, 200, 62);
    TextStyle st = titleStyle(44);
    drawText(cr, "+2000", 40, 268, 220, 56, st);
    // The seconds left, in a badge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 320, 196, 62, 0, 2 * M_PI);
    setVerticalGradient(cr, 134, 258, toneLight(1), toneDark(1));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    drawText(cr, std::to_string(c.param), 270, 146, 100, 100, titleStyle(80));
    TextStyle note = labelStyle(20, Align::Center);
    drawText(cr, "Your video is playing", 250, 268, 150, 56, note);
}

void settingsBg(cairo_t* cr, const Cell& c) {
    Placement pl{320, 480, double(c.w), double(c.h)};
    duskLake(cr, c.w, c.h, pl.py(760), 61);
    drawPanel(cr, 40, pl.py(800), c.w - 80, pl.py(380) - pl.py(800), "Settings", 1);
    TextStyle st = titleStyle(40);
    st.align = Align::Right;
    drawText(cr, "Music", pl.px(120), pl.py(646), 200, 60, st);
    drawText(cr, "Sound", pl.px(120), pl.py(516), 200, 60, st);
}

// ---- particle textures and the coin burst ----------------------------------------------------------

void particleFire(cairo_t* cr, const Cell& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, 0, c.w / 2, c.h / 2, c.w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.85, 0.3, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.35, 0.1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void particleStar(cairo_t* cr, const Cell& c) {
    setRadialGlow(cr, c.w / 2, c.h / 2, c.w / 2, hex(0xffffff, 0.6), hex(0xffffff, 0));
    cairo_paint(cr);
    starPath(cr, c.w / 2, c.h / 2, c.w / 2 - 2, c.w / 10, 4);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void particleSwirl(cairo_t* cr, const Cell& c) {
    double cx = c.w / 2, cy = c.h / 2;
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 30; ++i) {
            double t = i / 30.0;
            double a = arm * 2 * M_PI / 3 + t * 2.6;
            double r = 4 + t * (c.w / 2 - 6);
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 5);
        setColor(cr, hex(0xffffff, 0.9));
        cairo_stroke(cr);
    }
    setRadialGlow(cr, cx, cy, c.w / 2, hex(0xffffff, 0.5), hex(0xffffff, 0));
    cairo_paint(cr);
}

void particleFeather(cairo_t* cr, const Cell& c) {
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h / 2);
    cairo_rotate(cr, 0.6);
    cairo_move_to(cr, 0, -26);
    cairo_curve_to(cr, 12, -16, 12, 12, 0, 26);
    cairo_curve_to(cr, -12, 12, -12, -16, 0, -26);
    cairo_close_path(cr);
    Rgba body = duckBody(c.tone);
    setVerticalGradient(cr, -26, 26, body.mix(kWhite, 0.4), body);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -20);
    cairo_line_to(cr, 0, 28);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The colour's marking, small, so even the burst tells the colours apart.
    markPath(cr, c.tone, 0, 2, 12);
    setColor(cr, duckMark(c.tone));
    cairo_fill(cr);
    cairo_restore(cr);
}

void coinBurst(cairo_t* cr, const Cell& c) {
    double t = c.param / 48.0;
    double cx = c.w / 2, cy = c.h / 2;
    if (t < 0.25) {
        setRadialGlow(cr, cx, cy, 40 + 200 * t, hex(0xfff6c0, 0.9 * (1 - t * 4)), hex(0xffd24a, 0));
        cairo_paint(cr);
    }
    Rng rng(77);
    for (int k = 0; k < 14; ++k) {
        double a = rng.range(0, 2 * M_PI);
        double v = rng.range(120, 240);
        double spin = rng.range(4, 12);
        double r = rng.range(12, 20);
        double x = cx + std::cos(a) * v * t;
        double y = cy + std::sin(a) * v * t * 0.6 - 150 * t + 240 * t * t;
        double alpha = t < 0.75 ? 1 : 1 - 0.7 * (t - 0.75) / 0.25;
        cairo_push_group(cr);
        drawCoin(cr, x, y, r, spin * t);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    for (int k = 0; k < 6; ++k) {
        double a = k * M_PI / 3 + t * 3;
        double d = 30 + 100 * t;
        if (t < 0.6) sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 10 * (1 - t), hex(0xfffbe0));
    }
}

using Painter = std::function<void(cairo_t*, const Cell&)>;

const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> m = {
        {"login_bg", loginBg},
        {"ray", rayPicture},
        {"login_front", loginFront},
        {"login_logo", loginLogo},
        {"login_ducks", loginDucks},
        {"game_bg", gameBg},
        {"standin", standIn},
        {"duck_anim", [](cairo_t* cr, const Cell& c) { drawAnimationFrame(cr, c.tone, c.param); }},
        {"duck_fall", [](cairo_t* cr, const Cell& c) { drawFallFrame(cr, c.tone, c.param); }},
        {"duck_skill",
         [](cairo_t* cr, const Cell& c) { drawSkillFrame(cr, c.tone, c.param, c.text == "strong"); }},
        {"bomb_mark", [](cairo_t* cr, const Cell& c) { drawBombFrame(cr, c.param); }},
        {"particle_fire", particleFire},
        {"particle_star", particleStar},
        {"particle_swirl", particleSwirl},
        {"particle_feather", particleFeather},
        {"coin_burst", coinBurst},
        {"combo_bg", comboBg},
        {"numboom_bg", numboomBg},
        {"hint_glow", hintGlow},
        {"topbar", topBar},
        {"bonus_panel", bonusPanel},
        {"hint_strip", hintStrip},
        {"word",
         [](cairo_t* cr, const Cell& c) {
             bigWord(cr, c.text, 4, 4, c.w - 8, c.h - 8, c.h * 0.6, hex(0xfff6b0), hex(0xff7a59));
         }},
        {"praise", praise},
        {"banner", banner},
        {"badge", badge},
        {"stage_text", stageText},
        {"item_panel", itemPanel},
        {"skill_yellow",
         [](cairo_t* cr, const Cell& c) {
             skillAnnounce(cr, c, 32, hex(0xffe14a), hex(0xff8a00), c.text == "x3" ? "\u00d73" : "\u00d72",
                           "SCORE");
         }},
        {"skill_white",
         [](cairo_t* cr, const Cell& c) {
             skillAnnounce(cr, c, 30, hex(0xe4dcff), hex(0x7b57c6), c.text, "BONUS");
         }},
        {"mission_bar", missionBar},
        {"map_name", mapName},
        {"leave_popup",
         [](cairo_t* cr, const Cell& c) {
             popupPanel(cr, c, c.text, "The round in progress will not be saved.", 2);
         }},
        {"home_menu", homeMenu},
        // A flat veil: stretched over the screen behind a dialog that opens over another one.
        {"dim_plate",
         [](cairo_t* cr, const Cell& c) {
             cairo_rectangle(cr, 0, 0, c.w, c.h);
             setColor(cr, hex(0x0d0820, 0.55));
             cairo_fill(cr);
         }},
        {"map_bg", mapBg},
        {"map_island", mapIsland},
        {"map_path", mapPath},
        {"lock_panel",
         [](cairo_t* cr, const Cell& c) {
             popupPanel(cr, c, c.text, "Pass level 19 of the previous map to open this one.", 4);
         }},
        {"level_board", levelBoard},
        {"level_button", levelButton},
        {"briefing_card", briefingCard},
        {"mission_plate", missionPlate},
        {"gold_badge", goldBadge},
        {"summary_bg", summaryBg},
        {"summary_panel", summaryPanel},
        {"ribbon_upper", ribbonUpper},
        {"ribbon_lower", ribbonLower},
        {"medal", medal},
        {"bar_frame", barFrame},
        {"bar_still", barStill},
        {"bar_moving", barMoving},
        {"rays", rays},
        {"attribute_bg", attributeBg},
        {"upgrade_panel", upgradePanel},
        {"level_strip", levelStrip},
        {"activation_text", activationText},
        {"panel",
         [](cairo_t* cr, const Cell& c) {
             drawPanel(cr, 0, 20, c.w, c.h - 20, c.text, 5);
             // An empty purse: a few coins at the bottom of the message.
             for (int i = 0; i < 3; ++i) drawCoin(cr, 280 + i * 40, 206 - (i == 1 ? 8 : 0), 18);
         }},
        {"exp_cover", expCover},
        {"exp_bar", expBar},
        {"price", price},
        {"item_shop", itemShop},
        {"coin_shop", coinShop},
        {"settings_bg", settingsBg},
        // The More panel and the statistics view: a plain panel under its title; the game lays the
        // buttons, wording and figures over it.
        {"more_panel", [](cairo_t* cr, const Cell& c) { drawPanel(cr, 0, 20, c.w, c.h - 20, c.text, 1); }},
    };
    return m;
}

}  // namespace

bool paintScene(cairo_t* cr, const Image&, const Cell& c) {
    auto it = painters().find(c.key);
    if (it == painters().end()) return false;
    it->second(cr, c);
    return true;
}

}  // namespace art

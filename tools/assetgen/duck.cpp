#include "duck.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace art {

namespace {

const Rgba kBeak = hex(0xff9a1f);
const Rgba kBlush = hex(0xff7aa2, 0.45);

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The head's own transform: it turns around the neck.
void headTransform(cairo_t* cr, const DuckPose& p) {
    cairo_translate(cr, p.headDx, p.headDy);
    cairo_translate(cr, 2, -32);
    cairo_rotate(cr, p.headTilt);
    cairo_translate(cr, -2, 32);
}

void silhouette(cairo_t* cr, const DuckPose& p) {
    cairo_new_path(cr);
    ellipse(cr, 0, -20, 25, 19);
    // Tail: a rounded point at the back.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -19, -29);
    cairo_curve_to(cr, -24, -32, -27, -36, -28, -41);
    cairo_curve_to(cr, -22, -39, -17, -37, -13, -34);
    cairo_close_path(cr);
    cairo_save(cr);
    headTransform(cr, p);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 4, -44, 15, 0, 2 * M_PI);
    cairo_restore(cr);
}

void eye(cairo_t* cr, const DuckPose& p, double ex, double ey) {
    if (p.dizzy) {
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, kInk);
        cairo_move_to(cr, ex - 3, ey - 3);
        cairo_line_to(cr, ex + 3, ey + 3);
        cairo_move_to(cr, ex + 3, ey - 3);
        cairo_line_to(cr, ex - 3, ey + 3);
        cairo_stroke(cr);
        return;
    }
    if (p.happy || p.blink >= 0.8) {
        cairo_set_line_width(cr, 2.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, kInk);
        if (p.happy)
            cairo_arc(cr, ex, ey + 1.5, 3.2, M_PI * 1.1, M_PI * 1.9);
        else
            cairo_arc(cr, ex, ey - 1.0, 3.2, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(cr);
        return;
    }
    double px = ex + p.look * 1.3;
    ellipse(cr, px, ey, 3.0, 3.8 * (1 - 0.8 * p.blink));
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, px + 1.0, ey - 1.3, 1.1, 0, 2 * M_PI);
    setColor(cr, kWhite);
    cairo_fill(cr);
}

void beak(cairo_t* cr, double open) {
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (open > 0) {
        cairo_save(cr);
        cairo_translate(cr, 14, -40);
        cairo_rotate(cr, 0.45 * open);
        cairo_move_to(cr, -2, 0);
        cairo_curve_to(cr, 4, 1, 9, 1, 10, 2);
        cairo_curve_to(cr, 7, 5, 2, 5, -2, 3);
        cairo_close_path(cr);
        setColor(cr, kBeak.scaled(0.85));
        cairo_fill_preserve(cr);
        setColor(cr, kInk);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, 12, -46);
    cairo_curve_to(cr, 18, -47, 25, -45, 26, -41);
    cairo_curve_to(cr, 22, -38, 16, -38, 12, -39);
    cairo_close_path(cr);
    setColor(cr, kBeak);
    cairo_fill_preserve(cr);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

// The marking's size (its path's size parameter) for each shape, so the five cover about the same
// share of the chest.
double markSize(int colour) {
    static const double kSize[5] = {32, 27, 26, 27, 28};
    return kSize[(colour % 5 + 5) % 5];
}

void duckBodyParts(cairo_t* cr, int colour, const DuckPose& p) {
    // A selection lifts the whole body towards white, so the group reads as lit from a distance.
    Rgba body = duckBody(colour).mix(kWhite, 0.32 * p.lift);
    // Outline first, as one silhouette, then the fill over it: no seam between head and body.
    silhouette(cr, p);
    if (p.glow > 0) {
        // A thick amber rim around the selected duck, outside its ink outline.
        cairo_set_line_width(cr, 4.4 + 8 * p.glow);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, hex(0xffb21f));
        cairo_stroke_preserve(cr);
    }
    cairo_set_line_width(cr, 4.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    // A shallow gradient: a strong one would bring every colour's lightness together at the top.
    setVerticalGradient(cr, -60, 0, body.mix(kWhite, 0.12), body.scaled(0.94));
    cairo_fill(cr);

    // Belly light.
    ellipse(cr, 5, -13, 15, 7);
    setColor(cr, kWhite.alpha(0.16));
    cairo_fill(cr);

    // Wing: a small teardrop at the back, so the chest keeps room for the marking; raising it turns it
    // around the shoulder.
    cairo_save(cr);
    cairo_translate(cr, -10, -27);
    cairo_rotate(cr, 0.95 * p.wing);
    cairo_scale(cr, 0.78, 0.78);
    cairo_move_to(cr, 6, -3);
    cairo_curve_to(cr, 1, -9, -12, -7, -19, 2);
    cairo_curve_to(cr, -12, 9, 0, 12, 6, 6);
    cairo_curve_to(cr, 8, 3, 8, -1, 6, -3);
    cairo_close_path(cr);
    cairo_restore(cr);
    setVerticalGradient(cr, -40, -10, body.scaled(0.97), body.scaled(0.84));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.8);
    setColor(cr, kInk);
    cairo_stroke(cr);

    // Marking: the colour's own symbol, large and in the middle of the body, flat so it keeps its
    // contrast with the body. The outline goes under the fill, so a shape made of overlapping pieces
    // (the clover's leaves) shows only its outer edge.
    markPath(cr, colour, 6, -18, markSize(colour));
    cairo_set_line_width(cr, 2.6);
    setColor(cr, kInk);
    cairo_stroke_preserve(cr);
    setColor(cr, duckMark(colour));
    cairo_fill(cr);

    // Head details.
    cairo_save(cr);
    headTransform(cr, p);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12, -37, 3.6, 0, 2 * M_PI);
    setColor(cr, kBlush);
    cairo_fill(cr);
    // Tuft on top of the head.
    cairo_move_to(cr, 1, -58);
    cairo_curve_to(cr, -1, -64, 5, -66, 7, -62);
    cairo_curve_to(cr, 5, -63, 3, -61, 4, -58.5);
    cairo_close_path(cr);
    setColor(cr, body);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, kInk);
    cairo_stroke(cr);
    eye(cr, p, 8, -47);
    beak(cr, p.beakOpen);
    cairo_restore(cr);
}

}  // namespace

void drawDuck(cairo_t* cr, int colour, double cx, double baseY, double scale, const DuckPose& p) {
    cairo_save(cr);
    cairo_translate(cr, cx, baseY);
    cairo_scale(cr, scale, scale);
    if (p.glow > 0) {
        setRadialGlow(cr, 0, -30, 42, hex(0xffe27a, p.glow), hex(0xffb21f, 0));
        cairo_paint(cr);
    }
    cairo_translate(cr, 0, p.bob);
    cairo_scale(cr, 1 - 0.5 * p.stretch, 1 + p.stretch);
    cairo_translate(cr, 0, -20);
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, 0, 20);
    cairo_push_group(cr);
    duckBodyParts(cr, colour, p);
    if (p.tint > 0) {
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        setColor(cr, hex(0xff3b1f, 0.65 * p.tint));
        cairo_paint(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

namespace {

struct Range {
    int idleEnd, selFirst, selLast;
};
// Idle frames 0..idleEnd, selected loop selFirst..selLast, as the board plays them.
const Range kRanges[5] = {{9, 10, 21}, {9, 10, 23}, {7, 8, 15}, {20, 21, 31}, {16, 17, 27}};

double ease(double t) {
    return 0.5 - 0.5 * std::cos(M_PI * std::clamp(t, 0.0, 1.0));
}

}  // namespace

DuckPose animationPose(int colour, int frame) {
    DuckPose p;
    const Range& r = kRanges[colour];
    if (frame <= r.idleEnd) {
        double t = r.idleEnd > 0 ? double(frame) / r.idleEnd : 0;
        switch (colour) {
            case 0:  // yellow: a nod and a blink
                p.headDy = 2.5 * std::sin(M_PI * t);
                if (frame == 4 || frame == 5) p.blink = 1;
                if (frame == 3 || frame == 6) p.blink = 0.5;
                break;
            case 1:  // red: tilts its head to one side; frame 5 doubles as a resting pose
                p.headTilt = 0.28 * std::sin(M_PI * t);
                p.look = std::sin(M_PI * t);
                break;
            case 2:  // blue: looks around
                p.look = -std::sin(2 * M_PI * t);
                p.headDx = -1.5 * std::sin(2 * M_PI * t);
                break;
            case 3:  // green: dips its beak, then quacks
                if (t < 0.6) {
                    double d = std::sin(M_PI * t / 0.6);
                    p.headDy = 6 * d;
                    p.headDx = 3 * d;
                    p.headTilt = 0.35 * d;
                } else {
                    p.beakOpen = std::sin(M_PI * (t - 0.6) / 0.4);
                    p.headDy = -1.5 * p.beakOpen;
                }
                break;
            default:  // white: stretches, flaps twice (the second time smaller) and settles
                p.wing = std::pow(std::sin(2 * M_PI * t), 2) * (1 - 0.35 * t);
                p.bob = -1.5 * p.wing;
                p.headDy = -1.5 * std::sin(M_PI * t);
                p.beakOpen = t > 0.4 && t < 0.6 ? 0.5 : 0;
                break;
        }
        return p;
    }
    if (frame >= r.selFirst && frame <= r.selLast) {
        // The board plays this loop forwards then backwards, so it is one rising motion.
        double t = ease(double(frame - r.selFirst) / std::max(1, r.selLast - r.selFirst));
        p.glow = 0.75 + 0.25 * t;
        p.lift = 0.8 + 0.2 * t;
        p.happy = true;
        p.bob = -3.5 * t;
        p.stretch = 0.04 * t - 0.04 * (1 - t);
        p.wing = 0.7 * t;
        p.beakOpen = 0.6 * t;
        return p;
    }
    return p;  // frames past the loop are not played: the resting pose
}

void drawAnimationFrame(cairo_t* cr, int colour, int frame) {
    // A little under full size, so the selected bounce and its rim stay inside the 64 x 72 frame.
    drawDuck(cr, colour, 32, 69, 0.92, animationPose(colour, frame));
}

void drawFallFrame(cairo_t* cr, int colour, int frame) {
    DuckPose p;
    double t = frame / 7.0;
    p.wing = 0.6 + 0.4 * std::sin(2 * M_PI * t * 2);
    p.stretch = 0.06;
    p.tilt = 0.12 * std::sin(2 * M_PI * t);
    p.beakOpen = 0.7;
    drawDuck(cr, colour, 32, 66, 0.95, p);
}

void drawSkillFrame(cairo_t* cr, int colour, int frame, bool strong) {
    double t = ease(frame / 7.0);
    // A turning sunburst in the colour's own tint behind a duck drawn in its resting colours: unlike a
    // selection it has no amber rim and no lightened body. The treble yellow burns orange.
    Rgba body = duckBody(colour);
    Rgba ray = strong ? hex(0xff7a00) : body.mix(kWhite, colour == 4 ? 0.0 : 0.45);
    if (colour == 4) ray = hex(0xb8a4ff);
    setRadialGlow(cr, 32, 40, 34, ray.alpha(0.85), ray.alpha(0));
    cairo_paint(cr);
    const int kRays = 12;
    double turn = t * M_PI / kRays;
    for (int i = 0; i < kRays; ++i) {
        double a = turn + 2 * M_PI * i / kRays;
        double w = M_PI / kRays * 0.55;
        cairo_move_to(cr, 32 + 8 * std::cos(a), 40 + 8 * std::sin(a));
        cairo_line_to(cr, 32 + 40 * std::cos(a - w), 40 + 40 * std::sin(a - w));
        cairo_line_to(cr, 32 + 40 * std::cos(a + w), 40 + 40 * std::sin(a + w));
        cairo_close_path(cr);
    }
    setRadialGlow(cr, 32, 40, 40, (strong ? hex(0xfff0a0) : kWhite).alpha(0.95), ray.alpha(0.25));
    cairo_fill(cr);
    DuckPose p;
    p.happy = true;
    p.wing = 0.5 + 0.5 * t;
    p.bob = -3 * t;
    p.beakOpen = 0.5;
    drawDuck(cr, colour, 32, 68, 0.92, p);
    // Sparkles circling the duck.
    int n = strong ? 3 : 2;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * (i / double(n) + t * 0.25);
        double sx = 32 + 25 * std::cos(a), sy = 36 + 26 * std::sin(a);
        starPath(cr, sx, sy, 6 + 2 * t, 2.2, 4, a);
        setColor(cr, strong ? hex(0xfff2a8) : kWhite);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        setColor(cr, ray.scaled(0.6));
        cairo_stroke(cr);
    }
}

void drawBombFrame(cairo_t* cr, int frame) {
    double t = frame / 24.0;
    bool flash = frame % 4 < 2;
    setRadialGlow(cr, 32, 40, 26 + 8 * t, hex(0xffd54a, (flash ? 0.9 : 0.6) * t), hex(0xff5a1f, 0));
    cairo_paint(cr);
    DuckPose p;
    p.stretch = -0.08 * t;
    p.tint = (flash ? 0.9 : 0.6) * t;
    p.dizzy = t > 0.55;
    p.blink = t > 0.3 && !p.dizzy ? 0.5 : 0;
    p.wing = 0.3 * t;
    double shake = (frame % 2 ? 1.2 : -1.2) * t;
    drawDuck(cr, 1, 32 + shake, 68, 0.9 + 0.1 * t, p);
    // Lit fuse on the head.
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kInk);
    cairo_move_to(cr, 34 + shake, 9);
    cairo_curve_to(cr, 37 + shake, 4, 42 + shake, 6, 44 + shake, 3);
    cairo_stroke(cr);
    starPath(cr, 45 + shake, 3, 5 + 2 * (flash ? 1 : 0), 2, 5, frame * 0.7);
    setColor(cr, flash ? hex(0xfff3a0) : hex(0xffa23a));
    cairo_fill(cr);
}

}  // namespace art

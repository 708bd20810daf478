// Buttons, text strips, digit glyphs, icons and pictograms.
#include <algorithm>
#include <cmath>
#include <map>

#include "canvas.h"
#include "duck.h"
#include "painters.h"

namespace art {

using assetinv::Cell;

// Draws a coin turned about its vertical axis by turn, in radians, by squeezing a circle of radius
// r sideways. Works in three layers: gradient disc with ink-brown rim, then an inner ring, then a
// star, the last two only while the coin is wide enough to show them.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double turn) {
    // The width follows |cos(turn)|, so 0 gives the full circle and a half turn looks the same
    // again. The floor of 0.12 keeps an edge-on coin (turn of pi/2) as a thin sliver; a scale of 0
    // would make the matrix singular and put the cairo context into an error state.
    double sx = std::max(0.12, std::fabs(std::cos(turn)));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, sx, 1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    setVerticalGradient(cr, -r, r, hex(0xfff08a), hex(0xf3a712));
    cairo_fill_preserve(cr);
    // Cairo's path is not part of the saved state, so the squeezed outline survives this restore.
    // Stroking after it gives a rim of even width; stroked under the scale, the rim would thin out
    // at the left and right.
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(1.5, r * 0.14));
    setColor(cr, hex(0x8a4b08));
    cairo_stroke(cr);
    // Below this width the ring and star would crowd together. At turn 1.0 the cosine is 0.54 and
    // they are drawn; at 1.2 it is 0.36 and the coin stays plain.
    if (sx > 0.4) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, sx, 1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, r * 0.66, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, std::max(1.0, r * 0.08));
        setColor(cr, hex(0xd9870b));
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, sx, 1);
        starPath(cr, 0, 0, r * 0.42, r * 0.18, 5);
        cairo_restore(cr);
        setColor(cr, hex(0xfff7c2));
        cairo_fill(cr);
    }
}

// Builds the panel from back to front: a translucent shadow 6 pixels lower than the body, the
// cream body with its ink edge, a faint inner border, then the title banner. The tone colours just
// the inner border and the banner.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const std::string& title, int tone) {
    // Corners take a fifth of the shorter side, up to 36 pixels, which is reached at 180. A panel
    // 100 high gets 20.
    double r = std::min(36.0, std::min(w, h) / 5);
    roundedRect(cr, x + 3, y + 9, w - 6, h - 12, r);
    setColor(cr, kInk.alpha(0.35));
    cairo_fill(cr);
    roundedRect(cr, x + 3, y + 3, w - 6, h - 12, r);
    setVerticalGradient(cr, y, y + h, kCream, hex(0xffe7c7));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColor(cr, kInk);
    cairo_stroke(cr);
    // Inner border.
    roundedRect(cr, x + 14, y + 14, w - 28, h - 34, std::max(4.0, r - 11));
    // The inner border lies 11 pixels inside the body on all four sides, and its corner radius is
    // 11 smaller too, so the two curves stay concentric until the floor of 4 applies.
    cairo_set_line_width(cr, 2.5);
    setColor(cr, toneDark(tone).alpha(0.35));
    cairo_stroke(cr);
    if (!title.empty()) {
        // The banner leaves at least 30 pixels of panel at either side and stops growing at 420: a
        // panel 400 wide gets 340, one 500 wide gets 420 with 40 at each side. It starts 2 pixels
        // above y, so it overlaps the panel's top edge.
        double bw = std::min(w - 60, 420.0), bh = 64;
        double bx = x + (w - bw) / 2, by = y - 2;
        slab(cr, bx, by, bw, bh, 30, toneLight(tone), toneDark(tone), 5, false);
        TextStyle st;
        st.size = 34;
        drawText(cr, title, bx + 12, by + 2, bw - 24, bh - 6, st);
    }
}

// ---- pictograms ----------------------------------------------------------------------------------

namespace {

// Strokes the current path and consumes it, so a caller that needs the shape again must rebuild
// it. The round cap and join, the width and the ink colour stay set on the context afterwards;
// drawPictogram's save and restore keep them from leaking out.
void inkStroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kInk);
    cairo_stroke(cr);
}

// A white shape with an ink outline: the look of every pictogram.
void whiteInk(cairo_t* cr, double s) {
    // The fill must preserve the path, since the same outline is stroked next. The stroke is 7% of
    // the size with a floor of 2 pixels, which takes over below a size of about 29.
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    inkStroke(cr, std::max(2.0, s * 0.07));
}

void house(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - 0.42 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx, cy - 0.4 * s);
    cairo_line_to(cr, cx + 0.42 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx + 0.3 * s, cy - 0.02 * s);
    cairo_line_to(cr, cx + 0.3 * s, cy + 0.36 * s);
    cairo_line_to(cr, cx - 0.3 * s, cy + 0.36 * s);
    cairo_line_to(cr, cx - 0.3 * s, cy - 0.02 * s);
    cairo_close_path(cr);
    whiteInk(cr, s);
    roundedRect(cr, cx - 0.09 * s, cy + 0.1 * s, 0.18 * s, 0.26 * s, 0.05 * s);
    setColor(cr, toneDark(0));
    cairo_fill(cr);
}

}  // namespace

// Draws the picture named by key, centred on (cx, cy) and scaled by s, and returns false for a key
// it does not know. Callers pass that result on or ignore it when the key is a literal handled
// here. To add a picture, add a branch that leaves the save and restore pair balanced.
bool drawPictogram(cairo_t* cr, const std::string& key, double cx, double cy, double s) {
    cairo_save(cr);
    // Saving the state does not save or clear the path, so points left by earlier drawing have to
    // be dropped here or they would join the first shape.
    cairo_new_path(cr);
    if (key == "gear") {
        int teeth = 8;
        cairo_new_sub_path(cr);
        // Four points make one tooth: two on the outer radius, two on the inner. With 8 teeth that
        // is 32 points, 11.25 degrees apart, so i = 0 and 1 form the top of a tooth and i = 2 and
        // 3 the gap after it.
        for (int i = 0; i < teeth * 4; ++i) {
            double a = i * 2 * M_PI / (teeth * 4);
            double r = (i % 4 < 2) ? 0.44 * s : 0.34 * s;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        // The hub runs against the direction of the teeth. Under cairo's default winding rule the
        // two cancel out inside the hub, which leaves a real hole; an arc in the same direction
        // would be filled over.
        cairo_arc_negative(cr, cx, cy, 0.14 * s, 2 * M_PI, 0);
        whiteInk(cr, s);
    } else if (key == "close") {
        // Both bars belong to one path that is stroked twice, wide in ink and then narrow in
        // white, leaving an ink edge of 0.045 s at either side. Stroking the bars one by one would
        // draw an ink edge across the crossing.
        double d = 0.26 * s;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.2 * s);
        setColor(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.11 * s);
        setColor(cr, kWhite);
        cairo_stroke(cr);
    } else if (key == "exit" || key == "back") {
        // An arrow pointing left, out of the screen.
        cairo_move_to(cr, cx - 0.38 * s, cy);
        cairo_line_to(cr, cx - 0.04 * s, cy - 0.32 * s);
        cairo_line_to(cr, cx - 0.04 * s, cy - 0.13 * s);
        cairo_line_to(cr, cx + 0.36 * s, cy - 0.13 * s);
        cairo_line_to(cr, cx + 0.36 * s, cy + 0.13 * s);
        cairo_line_to(cr, cx - 0.04 * s, cy + 0.13 * s);
        cairo_line_to(cr, cx - 0.04 * s, cy + 0.32 * s);
        cairo_close_path(cr);
        whiteInk(cr, s);
    } else if (key == "skills") {
        starPath(cr, cx, cy, 0.46 * s, 0.2 * s, 5);
        setColor(cr, hex(0xfff07a));
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(2.0, s * 0.07));
        // The zigzag is an open line over the filled star. It is left unclosed so that the stroke
        // shows a bolt and not a polygon.
        cairo_move_to(cr, cx - 0.06 * s, cy - 0.16 * s);
        cairo_line_to(cr, cx + 0.1 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx - 0.04 * s, cy + 0.02 * s);
        cairo_line_to(cr, cx + 0.06 * s, cy + 0.18 * s);
        inkStroke(cr, std::max(1.5, s * 0.05));
    } else if (key == "cart") {
        cairo_move_to(cr, cx - 0.44 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx - 0.3 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx - 0.2 * s, cy + 0.12 * s);
        cairo_line_to(cr, cx + 0.32 * s, cy + 0.12 * s);
        cairo_line_to(cr, cx + 0.42 * s, cy - 0.18 * s);
        cairo_line_to(cr, cx - 0.26 * s, cy - 0.18 * s);
        cairo_close_path(cr);
        whiteInk(cr, s);
        // The wheels come after the basket and have their own outlines, placed at shares of s left
        // and right of the centre.
        for (double wx : {-0.12, 0.24}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + wx * s, cy + 0.28 * s, 0.08 * s, 0, 2 * M_PI);
            whiteInk(cr, s);
        }
    } else if (key == "trophy") {
        cairo_move_to(cr, cx - 0.28 * s, cy - 0.36 * s);
        cairo_line_to(cr, cx + 0.28 * s, cy - 0.36 * s);
        cairo_curve_to(cr, cx + 0.28 * s, cy + 0.05 * s, cx + 0.12 * s, cy + 0.1 * s, cx + 0.06 * s,
                       cy + 0.12 * s);
        cairo_line_to(cr, cx + 0.06 * s, cy + 0.24 * s);
        cairo_line_to(cr, cx + 0.2 * s, cy + 0.24 * s);
        cairo_line_to(cr, cx + 0.2 * s, cy + 0.36 * s);
        cairo_line_to(cr, cx - 0.2 * s, cy + 0.36 * s);
        cairo_line_to(cr, cx - 0.2 * s, cy + 0.24 * s);
        cairo_line_to(cr, cx - 0.06 * s, cy + 0.24 * s);
        cairo_line_to(cr, cx - 0.06 * s, cy + 0.12 * s);
        cairo_curve_to(cr, cx - 0.12 * s, cy + 0.1 * s, cx - 0.28 * s, cy + 0.05 * s, cx - 0.28 * s,
                       cy - 0.36 * s);
        cairo_close_path(cr);
        // The gradient spans exactly the cup's height, from its rim at -0.36 s to the foot at
        // +0.36 s, so the full colour range shows at any size.
        setVerticalGradient(cr, cy - 0.36 * s, cy + 0.36 * s, hex(0xfff08a), hex(0xf3a712));
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(2.0, s * 0.07));
        for (int side : {-1, 1}) {
            // The left handle runs from pi/2 to 1.5 pi and the right one from -pi/2 to pi/2, so
            // both bulge outwards. No new sub-path is needed: the stroke before has emptied the
            // path, and so no line joins the arc to an older point.
            cairo_arc(cr, cx + side * 0.3 * s, cy - 0.18 * s, 0.1 * s, side < 0 ? M_PI / 2 : -M_PI / 2,
                      side < 0 ? 1.5 * M_PI : M_PI / 2);
            inkStroke(cr, std::max(2.0, s * 0.06));
        }
    } else if (key == "more") {
        for (int i = -1; i <= 1; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + i * 0.28 * s, cy, 0.11 * s, 0, 2 * M_PI);
            whiteInk(cr, s);
        }
    } else if (key == "video") {
        roundedRect(cr, cx - 0.4 * s, cy - 0.28 * s, 0.8 * s, 0.56 * s, 0.12 * s);
        whiteInk(cr, s);
        cairo_move_to(cr, cx - 0.1 * s, cy - 0.15 * s);
        cairo_line_to(cr, cx + 0.18 * s, cy);
        cairo_line_to(cr, cx - 0.1 * s, cy + 0.15 * s);
        cairo_close_path(cr);
        setColor(cr, toneDark(2));
        cairo_fill(cr);
    } else if (key == "plus") {
        // a is the reach of an arm and b half its thickness. One twelve-point outline, instead of
        // two crossed bars, keeps the ink edge out of the middle.
        double a = 0.36 * s, b = 0.12 * s;
        cairo_move_to(cr, cx - b, cy - a);
        cairo_line_to(cr, cx + b, cy - a);
        cairo_line_to(cr, cx + b, cy - b);
        cairo_line_to(cr, cx + a, cy - b);
        cairo_line_to(cr, cx + a, cy + b);
        cairo_line_to(cr, cx + b, cy + b);
        cairo_line_to(cr, cx + b, cy + a);
        cairo_line_to(cr, cx - b, cy + a);
        cairo_line_to(cr, cx - b, cy + b);
        cairo_line_to(cr, cx - a, cy + b);
        cairo_line_to(cr, cx - a, cy - b);
        cairo_line_to(cr, cx - b, cy - b);
        cairo_close_path(cr);
        whiteInk(cr, s);
    } else if (key == "house") {
        house(cr, cx, cy, s);
    } else if (key == "coin") {
        drawCoin(cr, cx, cy, 0.4 * s);
    } else if (key == "note") {
        // The stems and beam are traced twice because inkStroke consumes the path. The second,
        // narrower pass in white still uses the round caps and joins that inkStroke left set.
        cairo_move_to(cr, cx - 0.12 * s, cy + 0.22 * s);
        cairo_line_to(cr, cx - 0.12 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy - 0.42 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy + 0.14 * s);
        inkStroke(cr, 0.16 * s);
        cairo_move_to(cr, cx - 0.12 * s, cy + 0.22 * s);
        cairo_line_to(cr, cx - 0.12 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy - 0.42 * s);
        cairo_line_to(cr, cx + 0.3 * s, cy + 0.14 * s);
        cairo_set_line_width(cr, 0.07 * s);
        setColor(cr, kWhite);
        cairo_stroke(cr);
        for (double nx : {-0.12, 0.3}) {
            // The heads sit at the heights where the two stems end, 0.22 s for the left and 0.14 s
            // for the right. Change the stem ends above and these numbers have to follow.
            double ny = nx < 0 ? 0.22 : 0.14;
            cairo_save(cr);
            cairo_translate(cr, cx + (nx - 0.08) * s, cy + ny * s);
            cairo_scale(cr, 1.25, 1);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 0.11 * s, 0, 2 * M_PI);
            // As with the coin, the scale is undone before the outline is stroked, so the
            // flattened head keeps an even edge.
            cairo_restore(cr);
            whiteInk(cr, s);
        }
    } else if (key == "speaker") {
        cairo_move_to(cr, cx - 0.36 * s, cy - 0.12 * s);
        cairo_line_to(cr, cx - 0.18 * s, cy - 0.12 * s);
        cairo_line_to(cr, cx + 0.06 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.06 * s, cy + 0.34 * s);
        cairo_line_to(cr, cx - 0.18 * s, cy + 0.12 * s);
        cairo_line_to(cr, cx - 0.36 * s, cy + 0.12 * s);
        cairo_close_path(cr);
        whiteInk(cr, s);
        for (double r : {0.2, 0.34}) {
            // The waves span 0.8 radians above and below the horizontal, about 92 degrees in all,
            // and open to the right. The final stroke of each pass empties the path, so the second
            // arc does not get linked to the first.
            cairo_arc(cr, cx + 0.08 * s, cy, r * s, -0.8, 0.8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 0.1 * s);
            setColor(cr, kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 0.045 * s);
            setColor(cr, kWhite);
            cairo_stroke(cr);
        }
    } else if (key == "check") {
        cairo_move_to(cr, cx - 0.3 * s, cy);
        cairo_line_to(cr, cx - 0.08 * s, cy + 0.24 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.26 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 0.24 * s);
        setColor(cr, kInk);
        // Preserving the path lets the white pass follow the same line over the ink, leaving an
        // edge of 0.055 s at either side.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.13 * s);
        setColor(cr, kWhite);
        cairo_stroke(cr);
    } else if (key == "lock") {
        // With y pointing down, the arc from pi to 2 pi is the upper half circle. Its ends stop at
        // -0.08 s, just below the top of the body at -0.1 s, so the body must be drawn after it to
        // cover them.
        cairo_arc(cr, cx, cy - 0.08 * s, 0.2 * s, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, 0.16 * s);
        setColor(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.07 * s);
        setColor(cr, hex(0xd9d4e8));
        cairo_stroke(cr);
        roundedRect(cr, cx - 0.3 * s, cy - 0.1 * s, 0.6 * s, 0.46 * s, 0.08 * s);
        setVerticalGradient(cr, cy - 0.1 * s, cy + 0.36 * s, hex(0xffd66b), hex(0xe59a12));
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(2.0, 0.07 * s));
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + 0.1 * s, 0.06 * s, 0, 2 * M_PI);
        setColor(cr, kInk);
        cairo_fill(cr);
    } else {
        // This exit needs its own restore to balance the save at the top. Nothing has been painted
        // by then.
        cairo_restore(cr);
        return false;
    }
    cairo_restore(cr);
    return true;
}

// ---- buttons -----------------------------------------------------------------------------------------

bool paintButton(cairo_t* cr, const Cell& c) {
    // A button is a body plus contents: key names a pictogram, text holds the wording, and either
    // or both may be set. False means the pictogram key is unknown, by which time the body has
    // already been painted.
    bool pressed = c.param == 1;
    double w = c.w, h = c.h;
    if (c.key == "clear_top") {
        // A button whose cell reaches the screen's top edge: drawn below a margin, so it shows whole.
        const double margin = 10;
        // The shift lasts until the caller restores the context. Taking the margin off the height
        // as well keeps the bottom edge in place: a cell 100 high gives a button 90 high from y =
        // 10.
        cairo_translate(cr, 0, margin);
        h -= margin;
    }
    // Low buttons get almost half their height as radius, which makes the ends round: 23 for a
    // height of 50. From a height of 64 on, the radius stays at 30.
    double r = std::min(h / 2 - 2, 30.0);
    Rgba light = toneLight(c.tone), dark = toneDark(c.tone);
    double dy = 0;
    if (pressed) {
        // A pressed button is darker, lies 4 pixels lower and is drawn flat instead of through
        // slab. dy is added to the contents below as well, so the icon and wording sink with the
        // body.
        light = light.scaled(0.86);
        dark = dark.scaled(0.86);
        dy = 4;
        roundedRect(cr, 2, 2 + dy, w - 4, h - 8, r);
        setVerticalGradient(cr, dy, h, light, dark);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
    } else {
        slab(cr, 0, 0, w, h, r, light, dark, 4, true);
    }
    double face = h - 4;  // the face without the shadow
    // \"clear_top\" is a layout switch, not a picture. Without this exception drawPictogram would
    // reject it and the whole button would fail.
    bool hasIcon = !c.key.empty() && c.key != "clear_top";
    bool hasText = !c.text.empty();
    if (hasIcon && !hasText) {
        // The icon is sized by the shorter side of the face: a cell of 100 by 64 has a face 60
        // high and gets an icon of 46.8.
        double s = std::min(w, face) * 0.78;
        if (!drawPictogram(cr, c.key, w / 2, dy + face / 2, s)) return false;
        return true;
    }
    TextStyle st;
    // The wording takes half the face height, capped at 40 from a face of 80 on. The outline grows
    // with the face but does not go below 3, the value at a face of 48.
    st.size = std::min(face * 0.5, 40.0);
    st.outlineWidth = std::max(3.0, face / 16);
    st.fillBottom = hex(0xfff4d6);
    if (hasIcon && hasText) {
        if (w / face < 1.6) {  // square-ish: icon above the wording
            // The icon spans from about 10% to 65% of the face and the wording from 66% to 96%, so
            // the two do not overlap. If one share changes, check the other.
            double s = face * 0.55;
            if (!drawPictogram(cr, c.key, w / 2, dy + face * 0.38, s)) return false;
            st.size = face * 0.2;
            drawText(cr, c.text, 8, dy + face * 0.66, w - 16, face * 0.3, st);
        } else {  // wide: icon on the left
            // For a cell of 200 by 64 the face is 60 and the icon 42, spanning x = 10 to 52. The
            // wording then runs from 56 to 190, which leaves the same 10 pixels at the right as at
            // the left.
            double s = face * 0.7;
            if (!drawPictogram(cr, c.key, 10 + s / 2, dy + face / 2, s)) return false;
            drawText(cr, c.text, 14 + s, dy + 4, w - s - 24, face - 8, st);
        }
        return true;
    }
    drawText(cr, c.text, 12, dy + 4, w - 24, face - 8, st);
    return true;
}

// ---- strips ------------------------------------------------------------------------------------------

bool paintStrip(cairo_t* cr, const Cell& c) {
    // The key chooses size, colours and the part of the cell the wording may use; most of these
    // limits exist because the game draws something else beside it. Branches that need centred
    // wording override the alignment set here. An unknown key draws nothing and returns false.
    TextStyle st;
    st.family = "Quicksand";
    st.align = assetinv::Art::Strip == c.art ? Align::Left : Align::Center;
    double margin = 4;
    if (c.key == "strip") {  // mission wording: the number follows at the right, so keep clear of it
        st.size = c.h * 0.62;
        st.outlineWidth = 3.5;
        st.fill = kWhite;
        st.fillBottom = hex(0xfff0c8);
        cairo_rectangle(cr, 0, 0, 330, c.h);  // the game draws the number from x ~340 on
        // The text box ends at 326, so the clip is a last barrier: whatever runs wider, outline
        // included, is cut at 330 and cannot touch the number. The clip stays on the context until
        // the caller restores it.
        cairo_clip(cr);
        drawText(cr, c.text, margin, 0, 326 - margin, c.h, st);
        return true;
    }
    if (c.key == "prompt" || c.key == "message") {
        // The item panel's close button covers the prompt's last 40 pixels.
        st.family = "Comfortaa";
        st.align = Align::Center;
        st.size = c.h * 0.5;
        st.outlineWidth = 4;
        st.fillBottom = hex(0xfff0b8);
        // A prompt is centred in the narrowed box, not in the cell: in a cell 300 wide the box is
        // 250 and its middle lies at 125.
        drawText(cr, c.text, 0, 0, c.key == "prompt" ? c.w - 50 : c.w, c.h, st);
        return true;
    }
    if (c.key == "gap_label") {
        // The "Score" of the map and levels screens, between the gold figure and the total's well:
        // the levels screen places this cell 10 points left of the map's, so the wording keeps to the
        // part of the gap both share (from 20 to 106).
        st.size = c.h * 0.56;
        st.outlineWidth = 3.5;
        st.fill = hex(0xfffbe8);
        st.fillBottom = hex(0xffd98a);
        st.align = Align::Center;
        // The box runs from 22 to 100, which leaves a few pixels inside the shared 20 to 106 for
        // the outline.
        drawText(cr, c.text, 22, 0, 78, c.h, st);
        return true;
    }
    if (c.key == "label" || c.key == "lead") {
        // A "lead" label is followed by a number the game draws 40 pixels before the strip's end.
        st.size = c.h * 0.62;
        st.outlineWidth = 3.5;
        st.fill = hex(0xfffbe8);
        st.fillBottom = hex(0xffd98a);
        // In a \"lead\" strip 200 wide the wording may run from 4 to 134, well short of the number
        // at 160. A plain label may use everything up to 196.
        double room = c.key == "lead" ? c.w - 70 : c.w - 2 * margin;
        drawText(cr, c.text, margin, 0, room, c.h, st);
        return true;
    }
    if (c.key == "effect") {  // attribute rows: what the level does
        st.size = c.h * 0.62;
        st.outlineWidth = 3;
        st.fill = kWhite;
        st.fillBottom = hex(0xe6f7ff);
        drawText(cr, c.text, margin, 0, c.w - 2 * margin, c.h, st);
        return true;
    }
    if (c.key == "header" || c.key == "line") {
        // Dark wording for the cream upgrade panel. The first 20 pixels stay clear: the green level-4
        // strip next door reaches into this column.
        st.size = c.h * 0.6;
        // With no outline and equal top and bottom fills the text is a single flat colour,
        // readable on the light panel. A header differs from a line by its colour alone.
        st.outlineWidth = 0;
        st.fill = c.key == "header" ? toneDark(4) : kInk;
        st.fillBottom = st.fill;
        st.align = Align::Center;
        drawText(cr, c.text, 22, 0, c.w - 30, c.h, st);
        return true;
    }
    return false;
}

// ---- glyphs ------------------------------------------------------------------------------------------

namespace {

// One row of the digit table. The colours are 0xRRGGBB values that go through hex() when used, and
// rows that leave out the last number keep the full-height box.
struct GlyphStyle {
    uint32_t top, bottom, outline;
    double outlineFrac;  // outline width as a share of the cell height
    const char* family;
    // Share of the cell's height the digit's box takes, centred: below 1 where the plate behind is
    // no taller than the cell, so the digit clears the plate's rims.
    double box = 1.0;
};

// The table is built on the first call and shared by later ones. It is returned by reference, so
// the iterators that paintGlyph takes from separate calls belong to the same map and may be
// compared.
const std::map<std::string, GlyphStyle>& glyphStyles() {
    static const std::map<std::string, GlyphStyle> m = {
        {"mission", {0xffffff, 0xfff0c8, 0x2a1f4d, 0.12, "Comfortaa"}},
        {"combo_big", {0xfff27a, 0xff8c1a, 0x2a1f4d, 0.08, "Comfortaa", 0.7}},
        {"combo_small", {0xffffff, 0xffe070, 0x2a1f4d, 0.09, "Comfortaa", 0.74}},
        {"score", {0xffffff, 0xfff0a8, 0x2a1f4d, 0.11, "Comfortaa"}},
        {"small", {0xffffff, 0xe8e0ff, 0x2a1f4d, 0.13, "Comfortaa"}},
        {"count", {0x2a1f4d, 0x2a1f4d, 0xffffff, 0.1, "Comfortaa"}},
        {"bonus", {0xfff27a, 0xffa21a, 0x2a1f4d, 0.1, "Comfortaa", 0.86}},
        {"hint", {0xffffff, 0xb9fff0, 0x2a1f4d, 0.09, "Comfortaa", 0.78}},
        {"home", {0xffffff, 0xffe9c2, 0x2a1f4d, 0.12, "Comfortaa"}},
        {"map_small", {0xffffff, 0xfff0c0, 0x2a1f4d, 0.1, "Comfortaa"}},
        {"total", {0xffffff, 0xdcd2ff, 0x2a1f4d, 0.12, "Comfortaa"}},
        {"money", {0xfff27a, 0xffb21a, 0x2a1f4d, 0.12, "Comfortaa"}},
        {"level_open", {0xffffff, 0xd9f6ff, 0x1f6fb0, 0.14, "Comfortaa"}},
        {"level_passed", {0xffffff, 0xe5ffd0, 0x2f8a3a, 0.14, "Comfortaa"}},
        {"level_gold", {0x7a3d00, 0x5a2a00, 0xfff2c0, 0.13, "Comfortaa"}},
        {"summary", {0xfff27a, 0xff9a1a, 0x2a1f4d, 0.1, "Comfortaa"}},
        {"summary_gold", {0xfff27a, 0xffb21a, 0x2a1f4d, 0.11, "Comfortaa"}},
        {"summary_small", {0xffffff, 0xffefc8, 0x2a1f4d, 0.14, "Comfortaa"}},
        {"summary_exp", {0xc8fbff, 0x41b4f0, 0x2a1f4d, 0.1, "Comfortaa"}},
        {"summary_level", {0xffffff, 0xffd86a, 0x2a1f4d, 0.11, "Comfortaa"}},
        {"attr_level", {0xffffff, 0xffd86a, 0x2a1f4d, 0.11, "Comfortaa"}},
        {"attr_small", {0xffffff, 0xfff0c8, 0x2a1f4d, 0.14, "Comfortaa"}},
        {"attr_tiny", {0xffffff, 0xfff0c8, 0x2a1f4d, 0.16, "Quicksand"}},
    };
    return m;
}

}  // namespace

// Paints one character of a digit set: key selects the style and param the character. A key
// without a row in the table returns false before anything is drawn.
bool paintGlyph(cairo_t* cr, const Cell& c) {
    auto it = glyphStyles().find(c.key);
    if (it == glyphStyles().end()) return false;
    const GlyphStyle& g = it->second;
    static const char* const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The extra cell of an 11-cell set: the percent sign of the percentage sets, the slash of the
    // mission and map sets, the separator between current and needed experience.
    bool percent =
        (c.key == "summary_small" && c.w == 20 && c.h == 28) || (c.key == "attr_small" && c.h == 20);
    // Params 0 to 9 pick that digit, negative ones are clamped to \"0\", and 10 or more means the
    // extra sign. The cell size takes part in the choice: param 10 of \"summary_small\" gives a
    // percent sign in a cell of 20 by 28 and a slash in other sizes.
    const char* ch = c.param <= 9 ? digits[std::max(0, c.param)] : percent ? "%" : "/";
    TextStyle st;
    st.family = g.family;
    st.fill = hex(g.top);
    st.fillBottom = hex(g.bottom);
    st.outline = hex(g.outline);
    // A \"mission\" digit 40 pixels high gets an outline of 4.8. The floor keeps a visible edge on
    // tiny cells and is lower for those under 24 pixels.
    st.outlineWidth = std::max(c.h < 24 ? 1.2 : 1.5, c.h * g.outlineFrac);
    st.size = c.h * 1.05;
    // Large glyphs stay 2 pixels inside their cell (one atlas places its 9 two pixels over the 8);
    // small ones use the whole cell to stay legible.
    double inset = c.w >= 40 ? 2 : 0;
    if (g.box < 1) {
        // With a box of 0.7, a cell of 60 by 80 gives a digit box of 42 by 56 placed at (9, 12),
        // with a font size of 58.8. The inset for large glyphs is not applied on this path.
        const double bw = c.w * g.box, bh = c.h * g.box;
        st.size = bh * 1.05;
        drawText(cr, ch, (c.w - bw) / 2, (c.h - bh) / 2, bw, bh, st);
        return true;
    }
    // A cell 50 wide has its box from 2 to 48. A cell 20 wide has it from -1 to 21, one pixel past
    // either side, which gives narrow digits a little more room.
    drawText(cr, ch, inset - (inset ? 0 : 1), 0, c.w - 2 * inset + (inset ? 0 : 2), c.h, st);
    return true;
}

// ---- icons -------------------------------------------------------------------------------------------

bool paintIcon(cairo_t* cr, const Cell& c) {
    // Handles one icon per key and returns true as soon as it is drawn. The meaning of param
    // depends on the key: a pressed flag, a count, a result or a combined state. Results of
    // drawPictogram are ignored here because the names passed are fixed ones that it knows.
    double w = c.w, h = c.h;
    const std::string& k = c.key;
    if (k == "home") {
        // The home button: the house, and a badge with the missions still open (a check at 0).
        bool pressed = c.param < 0;
        double dy = pressed ? 4 : 0;
        double s = std::min(w, h) - 16;
        if (pressed) {
            // The pressed body starts 4 pixels lower and is 4 pixels shorter, so its bottom edge
            // stays where the square's was and the button seems to sink.
            roundedRect(cr, (w - s) / 2, (h - s) / 2 + dy, s, s - 4, 30);
            setVerticalGradient(cr, 0, h, toneLight(0).scaled(0.86), toneDark(0).scaled(0.86));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            setColor(cr, kInk);
            cairo_stroke(cr);
        } else {
            slab(cr, (w - s) / 2, (h - s) / 2, s, s, 30, toneLight(0), toneDark(0), 4, true);
        }
        // The house is moved 8 left and 6 up to make room for the badge at the lower right.
        drawPictogram(cr, "house", w / 2 - 8, h / 2 - 6 + dy, s * 0.62);
        // A negative param marks the pressed picture and so carries no mission count, which is why
        // that picture has no badge.
        if (!pressed) {
            double bx = w / 2 + 30, by = h / 2 + 28, br = 19;
            cairo_new_sub_path(cr);
            cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
            setColor(cr, c.param == 0 ? toneDark(3) : toneDark(2));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3.5);
            setColor(cr, kInk);
            cairo_stroke(cr);
            if (c.param == 0) {
                drawPictogram(cr, "check", bx, by, br * 1.6);
            } else {
                TextStyle st;
                st.size = 28;
                st.outlineWidth = 3;
                // The number's box is the square around the badge circle, so the count is centred
                // on the badge.
                drawText(cr, std::to_string(c.param), bx - br, by - br, 2 * br, 2 * br, st);
            }
        }
        return true;
    }
    if (k == "item_button") {
        // The recolour item: five colour dots on a slab, with the count bubble as a badge where the game
        // draws the count (the cell's centre, 14 points below). The slab keeps clear of the cell's left
        // 36 pixels, where the target's seventh digit sits on the top bar, and of the screen's edge.
        bool pressed = c.param == 1;
        double dy = pressed ? 4 : 0;
        // The slab is not centred in the cell: it runs from 36 to 138, so the dots are centred on
        // mid = 87 while the count bubble below keeps to the cell's own middle.
        const double left = 36, right = 138, top = 8, bottom = h - 8;
        double sw = right - left, sh = bottom - top, mid = (left + right) / 2;
        if (pressed) {
            roundedRect(cr, left, top + dy, sw, sh - 4, 28);
            setVerticalGradient(cr, 0, h, toneLight(1).scaled(0.86), toneDark(1).scaled(0.86));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            setColor(cr, kInk);
            cairo_stroke(cr);
        } else {
            slab(cr, left, top, sw, sh, 28, toneLight(1), toneDark(1), 4, true);
        }
        // Five colour dots in an arc: "any colour".
        for (int i = 0; i < 5; ++i) {
            // The angles run from 1.15 pi to 1.85 pi in steps of 31.5 degrees. As y points down
            // this is the upper arc, with the third dot (1.5 pi) straight above mid. Neighbours
            // are about 16 pixels apart and 18 wide, so later dots overlap earlier ones slightly.
            double a = M_PI * (1.15 + 0.175 * i);
            double px = mid + 30 * std::cos(a), py = h / 2 + 4 + 30 * std::sin(a) + dy;
            cairo_new_sub_path(cr);
            cairo_arc(cr, px, py, 9, 0, 2 * M_PI);
            setColor(cr, duckBody(i));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2.5);
            setColor(cr, kInk);
            cairo_stroke(cr);
        }
        // Wide enough for three digits (the count draws 18 points apart around the cell's centre).
        roundedRect(cr, w / 2 - 34, h / 2 + dy, 68, 28, 14);
        // The bubble runs from h / 2 to h / 2 + 28, which puts its middle 14 below the cell's
        // centre, where the count is drawn. It comes after the dots so that it stays on top.
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
        return true;
    }
    if (k == "shop_plus") {
        // Smaller than its cell and up in its top-left part: the item count is drawn just right of and
        // below its centre (three digits from 11 points right of it), on the panel's count well.
        bool pressed = c.param == 1;
        const double r = 23, cx = w / 2 - 8, cy = h / 2 - 8;
        if (pressed) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
            setVerticalGradient(cr, 0, h, toneLight(3).scaled(0.85), toneDark(3).scaled(0.85));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            setColor(cr, kInk);
            cairo_stroke(cr);
            drawPictogram(cr, "plus", cx, cy + 2, r * 1.3);
        } else {
            // A corner radius of half the width turns the slab into a round button. The plus sits
            // 4 pixels higher here than in the pressed picture, which gives the sinking effect.
            slab(cr, cx - r, cy - r, 2 * r, 2 * r + 2, r, toneLight(3), toneDark(3), 4, true);
            drawPictogram(cr, "plus", cx, cy - 2, r * 1.3);
        }
        return true;
    }
    if (k == "duck_pick") {
        // The slab keeps 22 pixels clear on its left: the first button's left edge meets the item
        // count's third digit.
        bool selected = c.param == 1;
        // mid is the centre of the slab, not of the cell: in a cell 100 wide the slab runs from 22
        // to 94 and the duck stands at 58.
        const double inset = 6, left = 22, mid = (left + w - inset) / 2;
        roundedRect(cr, left, inset, w - left - inset, h - 2 * inset, 22);
        if (selected)
            setVerticalGradient(cr, 0, h, hex(0xfff7b0), hex(0xffc93a));
        else
            setVerticalGradient(cr, 0, h, hex(0xe9f6ff), hex(0xb8d8f2));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, selected ? 6 : 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
        // Selection shows in four ways at once: a warmer gradient, a thicker edge, a happy duck
        // with a raised wing value, and the check badge. The tone goes to drawDuck here instead of
        // choosing button colours.
        DuckPose p;
        p.happy = selected;
        p.wing = selected ? 0.6 : 0;
        drawDuck(cr, c.tone, mid, h - 14, 1.08, p);
        if (selected) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, w - 22, 22, 14, 0, 2 * M_PI);
            setColor(cr, toneDark(3));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColor(cr, kInk);
            cairo_stroke(cr);
            drawPictogram(cr, "check", w - 22, 22, 22);
        }
        return true;
    }
    if (k == "duck_big") {
        cairo_new_sub_path(cr);
        // The radius comes from the width alone, so the cell has to be about as tall as it is wide
        // for the circle to fit.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 6, 0, 2 * M_PI);
        setVerticalGradient(cr, 0, h, hex(0xe9f6ff), hex(0x9fd0ee));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        setColor(cr, kInk);
        cairo_stroke(cr);
        DuckPose p;
        p.happy = true;
        p.wing = 0.4;
        drawDuck(cr, c.tone, w / 2, h - 26, 1.65, p);
        return true;
    }
    if (k == "mark_open" || k == "mark_done") {
        bool done = k == "mark_done";
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * M_PI);
        setColor(cr, done ? toneDark(3) : hex(0xf2ecff));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
        // An open mark stays an empty disc of the same size, so swapping the two pictures changes
        // nothing else in the row.
        if (done) drawPictogram(cr, "check", w / 2, h / 2, w * 0.75);
        return true;
    }
    if (k == "label_lv") {
        // The corner radius is half the body's height, which gives a pill shape.
        roundedRect(cr, 3, 5, w - 6, h - 10, (h - 10) / 2);
        setVerticalGradient(cr, 0, h, toneLight(4), toneDark(4));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
        TextStyle st;
        st.size = h * 0.5;
        st.outlineWidth = 3;
        drawText(cr, "Lv", 4, 5, w - 8, h - 10, st);
        return true;
    }
    if (k == "coin") {
        // The 3 pixels taken off leave room for the rim, half of which lies outside the radius: a
        // cell of 60 gives a radius of 27 and a rim reaching about 28.9.
        drawCoin(cr, w / 2, h / 2, std::min(w, h) / 2 - 3);
        return true;
    }
    if (k == "plus") {
        // This plus is a text character with the gradient of the reward figures, unlike the white
        // pictogram of the same name used on buttons.
        TextStyle st;
        st.size = h;
        st.fill = hex(0xfff27a);
        st.fillBottom = hex(0xff9a1a);
        st.outlineWidth = 7;
        drawText(cr, "+", 0, 0, w, h, st);
        return true;
    }
    if (k == "record") {
        starPath(cr, w / 2, h / 2, w / 2 - 2, w / 4, 8, 0.2);
        setVerticalGradient(cr, 0, h, hex(0xff8a7a), hex(0xe8304a));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, kInk);
        cairo_stroke(cr);
        TextStyle st;
        st.size = 16;
        st.outlineWidth = 2.5;
        drawText(cr, "NEW", 6, 10, w - 12, h - 20, st);
        return true;
    }
    if (k == "stamp") {
        bool passed = c.param == 1;
        Rgba col = passed ? toneDark(3) : toneDark(2);
        cairo_save(cr);
        // The origin moves to the cell's centre before the rotation, so the rings and the wording
        // tilt together about the middle, some 14 degrees anticlockwise. Coordinates below are
        // therefore relative to the centre and partly negative.
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.25);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, w / 2 - 8, 0, 2 * M_PI);
        setColor(cr, kCream.alpha(0.9));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        setColor(cr, col);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, w / 2 - 17, 0, 2 * M_PI);
        cairo_set_line_width(cr, 2.5);
        // No colour is set for the inner ring: the source is still col from the outer one. A
        // colour change put in between would alter this stroke.
        cairo_stroke(cr);
        TextStyle st;
        st.size = 26;
        st.fill = col;
        st.fillBottom = col;
        st.outlineWidth = 0;
        drawText(cr, passed ? "PASSED" : "FAILED", -w / 2 + 14, -18, w - 28, 36, st);
        cairo_restore(cr);
        return true;
    }
    if (k == "gold_label") {
        // The coin, rim included, ends at about x = 47, just before the wording starts at 48.
        drawCoin(cr, 26, h / 2, 20);
        TextStyle st;
        st.size = 28;
        st.fill = hex(0xfff27a);
        st.fillBottom = hex(0xffb21a);
        st.outlineWidth = 4;
        drawText(cr, "Gold", 48, 4, w - 50, h - 8, st);
        return true;
    }
    if (k == "exp_icon") {
        // The star is lifted 8 pixels because the wording takes the bottom of the cell, from h -
        // 24 to h - 2.
        starPath(cr, w / 2, h / 2 - 8, w / 2 - 3, w / 4.5, 5);
        setVerticalGradient(cr, 0, h, hex(0xc8fbff), hex(0x41b4f0));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, kInk);
        cairo_stroke(cr);
        TextStyle st;
        st.size = 16;
        st.outlineWidth = 3;
        drawText(cr, "EXP", 0, h - 24, w, 22, st);
        return true;
    }
    if (k == "toggle_music" || k == "toggle_sound") {
        // param: 0/1 normal/pressed of the "switch on" button (sound is off), 2/3 of the "switch off"
        // button (sound is on). The picture shows the current state.
        bool on = c.param >= 2;
        // The remainder gives the pressed flag in both pairs: param 3 is on and pressed, param 0
        // is off and normal.
        bool pressed = c.param % 2 == 1;
        double dy = pressed ? 3 : 0;
        Rgba light = on ? toneLight(3) : hex(0xcfc8dc), dark = on ? toneDark(3) : hex(0x8f86a6);
        if (pressed) {
            light = light.scaled(0.86);
            dark = dark.scaled(0.86);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2, h / 2 + dy, w / 2 - 5, 0, 2 * M_PI);
        setVerticalGradient(cr, 0, h, light, dark);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 4);
        setColor(cr, kInk);
        cairo_stroke(cr);
        drawPictogram(cr, k == "toggle_music" ? "note" : "speaker", w / 2, h / 2 - 8 + dy, w * 0.5);
        TextStyle st;
        st.size = 18;
        st.outlineWidth = 3;
        drawText(cr, on ? "ON" : "OFF", 0, h / 2 + 14 + dy, w, 24, st);
        // The stroke through the picture comes last so that it crosses the pictogram, and it ends
        // above the wording's centre line. It uses the same wide ink and narrow colour passes as
        // the pictograms.
        if (!on) {
            cairo_move_to(cr, w * 0.28, h * 0.2 + dy);
            cairo_line_to(cr, w * 0.72, h * 0.62 + dy);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, 7);
            setColor(cr, kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 3.5);
            setColor(cr, toneDark(2));
            cairo_stroke(cr);
        }
        return true;
    }
    return false;
}

// Sends a cell to the painter for its kind; the image is needed by scenes alone. The painters draw
// from (0, 0) to the cell's width and height, so the caller must have moved the origin to the
// cell's corner. False tells the caller that the cell's key was not recognised or its painter
// failed.
bool paintCell(cairo_t* cr, const assetinv::Image& image, const Cell& c) {
    switch (c.art) {
        case assetinv::Art::Holder:
            return true;  // transparent on purpose
        case assetinv::Art::Button:
            return paintButton(cr, c);
        case assetinv::Art::Strip:
            return paintStrip(cr, c);
        case assetinv::Art::Glyph:
            return paintGlyph(cr, c);
        case assetinv::Art::Icon:
            return paintIcon(cr, c);
        case assetinv::Art::Scene:
            return paintScene(cr, image, c);
    }
    // Reached only if the kind matches none of the cases. Leaving out a default lets compilers
    // warn when a new kind is added without a case.
    return false;
}

}  // namespace art

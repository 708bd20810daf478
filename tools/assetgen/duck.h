// The duck: one painter for every duck picture (board frames, skill and bomb frames, buttons, title),
// driven by a pose. Each colour carries its own marking on the chest besides its hue.
#pragma once

#include <cairo.h>

namespace art {

struct DuckPose {
    double bob = 0;      // whole duck up (negative) or down, in frame pixels
    double stretch = 0;  // >0 taller and thinner, <0 squashed
    double headDx = 0, headDy = 0;
    double headTilt = 0;  // radians, positive clockwise
    double blink = 0;     // 0 open .. 1 closed
    bool happy = false;   // eyes drawn as arcs
    bool dizzy = false;   // eyes drawn as crosses (bomb)
    double look = 0;      // pupil offset, -1 left .. 1 right
    double wing = 0;      // 0 folded .. 1 raised
    double beakOpen = 0;  // 0 .. 1
    double tilt = 0;      // whole-body rotation, radians
    double glow = 0;      // selection glow behind the duck and its amber rim, 0 .. 1
    double lift = 0;      // selected body lightened towards white, 0 .. 1
    double tint = 0;      // red-hot tint over the body (bomb), 0 .. 1
};

/// Draws a duck of the colour index with its base (bottom of the body) at (cx, baseY); scale 1 fits a
/// 64 x 72 frame with the base at y 68.
void drawDuck(cairo_t* cr, int colour, double cx, double baseY, double scale, const DuckPose& pose);

/// Frame i of a colour's 32-frame animation sheet: idle frames, then the selected loop.
DuckPose animationPose(int colour, int frame);
/// The sheets' frame painters, drawing into a 64 x 72 cell at the origin.
void drawAnimationFrame(cairo_t* cr, int colour, int frame);
void drawFallFrame(cairo_t* cr, int colour, int frame);
void drawSkillFrame(cairo_t* cr, int colour, int frame, bool strong);
void drawBombFrame(cairo_t* cr, int frame);

}  // namespace art

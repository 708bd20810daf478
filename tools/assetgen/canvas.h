// Drawing helpers over cairo and pango shared by every painter: the palette, rounded shapes, gradients,
// outlined text fitted into a box, and the small symbol shapes (stars, hearts, ...).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba scaled(double k) const { return {r * k, g * k, b * k, a}; }
    Rgba mix(const Rgba& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba alpha(double na) const { return {r, g, b, na}; }
};

Rgba hex(uint32_t rgb, double a = 1.0);

// The dusk-lake palette.
extern const Rgba kInk;    // outlines and dark text
extern const Rgba kCream;  // panel faces
extern const Rgba kWhite;
extern const Rgba kSkyTop, kSkyMid, kSkyLow, kHorizon;  // dusk sky, top to horizon
extern const Rgba kLakeTop, kLakeDeep;                  // water near the horizon and in front

/// Light and dark face colours of a tone (assetinv::Tone).
Rgba toneLight(int tone);
Rgba toneDark(int tone);
/// Body colour of a duck colour index, and the darker shade of its marking.
Rgba duckBody(int colour);
Rgba duckMark(int colour);

void setColor(cairo_t* cr, const Rgba& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Vertical linear gradient from top colour at y0 to bottom colour at y1, set as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
void setRadialGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer);

/// A glossy rounded slab: drop shadow, gradient face, ink outline, highlight on the upper half.
void slab(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& light,
          const Rgba& dark, double outline = 4.0, bool shadow = true);

enum class Align { Left, Center, Right };

struct TextStyle {
    const char* family = "Comfortaa";
    bool bold = true;
    double size = 32;  // largest size tried, in pixels; the text shrinks to fit its box
    Rgba fill = {1, 1, 1, 1};
    Rgba fillBottom = {1, 1, 1, 1};  // vertical gradient over the glyphs
    Rgba outline = {0.16, 0.12, 0.30, 1};
    double outlineWidth = 4;  // 0: none
    Align align = Align::Center;
    bool wrap = false;  // allow several lines
    double shadow = 0;  // drop-shadow offset in pixels
};

/// Draws text fitted into the box (shrinking the size until it fits), vertically centred.
void drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
              const TextStyle& st);

// Symbol paths (appended to the current path, centred on cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);
void cloverPath(cairo_t* cr, double cx, double cy, double size);
void moonPath(cairo_t* cr, double cx, double cy, double size);
/// The marking of a duck colour: star, heart, drop, clover, moon.
void markPath(cairo_t* cr, int colour, double cx, double cy, double size);

/// Deterministic pseudo-random numbers for scatter (stars, ripples, noise).
class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }
    double range(double a, double b) { return a + (b - a) * uniform(); }

  private:
    uint32_t s_;
};

uint32_t hashString(const std::string& s);

}  // namespace art

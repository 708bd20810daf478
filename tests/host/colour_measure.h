// Colour measures for checking how pictures read: sRGB to CIELAB (D65), the CIEDE2000 colour
// difference, simulated colour-vision deficiencies and a greyscale view, and the mean difference of two
// cells composited on a ground colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace measure {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1, gamma-encoded sRGB
};

struct Lab {
    double L = 0, a = 0, b = 0;
};

inline double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double toGamma(double c) {
    c = c < 0 ? 0 : c > 1 ? 1 : c;
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

inline Lab toLab(const Rgb& c) {
    double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    // Linear sRGB to XYZ, each divided by the D65 white point.
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

/// CIEDE2000 with kL = kC = kH = 1.
inline double deltaE2000(const Lab& p, const Lab& q) {
    const double kPi = 3.14159265358979323846;
    auto deg = [&](double rad) { return rad * 180 / kPi; };
    auto rad = [&](double d) { return d * kPi / 180; };
    double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    double cm = (c1 + c2) / 2;
    double cm7 = std::pow(cm, 7);
    double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [&](double a, double b) {
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    double h1 = hue(a1, p.b), h2 = hue(a2, q.b);
    double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    double lm = (p.L + q.L) / 2, cmp = (c1p + c2p) / 2;
    double hm = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
               0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    double cmp7 = std::pow(cmp, 7);
    double rc = 2 * std::sqrt(cmp7 / (cmp7 + std::pow(25.0, 7)));
    double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    double sc = 1 + 0.045 * cmp;
    double sh = 1 + 0.015 * cmp * t;
    double rt = -std::sin(rad(2 * dTheta)) * rc;
    double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

/// How a colour looks to a viewer: normal vision, the three dichromacies at full severity (matrices
/// on linear RGB from Machado, Oliveira and Fernandes 2009), or reduced to its luminance.
enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia, Greyscale };

inline Rgb see(const Rgb& c, Vision v) {
    static const double kMatrix[3][9] = {
        {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881},
        {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998},
        {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900},
    };
    if (v == Vision::Normal) return c;
    double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    if (v == Vision::Greyscale) {
        double y = toGamma(0.2126729 * r + 0.7151522 * g + 0.0721750 * b);
        return {y, y, y};
    }
    const double* m = kMatrix[int(v) - 1];
    return {toGamma(m[0] * r + m[1] * g + m[2] * b), toGamma(m[3] * r + m[4] * g + m[5] * b),
            toGamma(m[6] * r + m[7] * g + m[8] * b)};
}

/// WCAG contrast ratio of two colours (1 .. 21).
inline double contrast(const Rgb& p, const Rgb& q) {
    auto lum = [](const Rgb& c) {
        return 0.2126 * toLinear(c.r) + 0.7152 * toLinear(c.g) + 0.0722 * toLinear(c.b);
    };
    double a = lum(p), b = lum(q);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

/// Straight-alpha RGBA pixels of one cell, rows top to bottom.
struct CellPixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    int alpha(int i) const { return rgba[size_t(i) * 4 + 3]; }
    /// The pixel drawn over an opaque ground.
    Rgb over(int i, const Rgb& ground) const {
        double a = rgba[size_t(i) * 4 + 3] / 255.0;
        return {rgba[size_t(i) * 4] / 255.0 * a + ground.r * (1 - a),
                rgba[size_t(i) * 4 + 1] / 255.0 * a + ground.g * (1 - a),
                rgba[size_t(i) * 4 + 2] / 255.0 * a + ground.b * (1 - a)};
    }
};

/// Mean CIEDE2000 between two same-sized cells over the pixels either covers, both drawn on the ground
/// and seen with the given vision.
inline double meanDifference(const CellPixels& p, const CellPixels& q, const Rgb& ground,
                             Vision v = Vision::Normal) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < p.w * p.h; ++i) {
        if (p.alpha(i) == 0 && q.alpha(i) == 0) continue;
        sum += deltaE2000(toLab(see(p.over(i, ground), v)), toLab(see(q.over(i, ground), v)));
        ++n;
    }
    return n ? sum / n : 0;
}

}  // namespace measure

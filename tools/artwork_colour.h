#pragma once

// The artwork generators' colours: channels kept as real numbers while they are shaded and
// mixed, and rounded to bytes only when a pixel is written.
namespace artwork {

struct Rgb {
    double r;
    double g;
    double b;
};

inline Rgb operator*(Rgb c, double k) { return { c.r * k, c.g * k, c.b * k }; }
inline Rgb operator+(Rgb a, Rgb b) { return { a.r + b.r, a.g + b.g, a.b + b.b }; }
inline Rgb mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

} // namespace artwork

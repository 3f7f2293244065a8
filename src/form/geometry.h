#pragma once

#include <algorithm>

// Layout units are 1/1440 inch; the screen works in pixels. The design is given in units,
// so every rectangle is held in units and turned into pixels only at the screen's density.
namespace form {

inline constexpr int units_per_inch = 1440;

struct UnitRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(const UnitRect&, const UnitRect&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0; // exclusive

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

constexpr PixelRect intersect(PixelRect a, PixelRect b)
{
    PixelRect r { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    if (r.empty())
        return {};
    return r;
}

constexpr PixelRect unite(PixelRect a, PixelRect b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return { std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom) };
}

// Screen density in dots per inch, held in tenths of a dpi: a fractional output scale s/120
// is 96 s / 120 = 0.8 s dpi, so every scale a compositor can ask for is a whole number of
// tenths, and the form at that density is exactly as many pixels as the scale asks for. Edges
// are rounded, not sizes, so that rectangles that touch in units still touch in pixels.
class Density {
public:
    constexpr explicit Density(int dpi = 96)
        : m_tenths(dpi > 0 ? 10 * dpi : 960)
    {
    }
    static constexpr Density from_tenths(int tenths_of_dpi)
    {
        Density density;
        if (tenths_of_dpi > 0)
            density.m_tenths = tenths_of_dpi;
        return density;
    }
    constexpr int tenths_of_dpi() const { return m_tenths; }
    // For systems that count density in whole dpi (Windows, X resources); exact for a density
    // made from a whole dpi.
    constexpr int whole_dpi() const { return (m_tenths + 5) / 10; }
    constexpr int to_pixels(int units) const
    {
        // Round half away from zero; units are never negative in the design.
        // units * tenths of a dpi / (10 * units per inch) pixels.
        long long scaled = static_cast<long long>(units) * m_tenths;
        return static_cast<int>((scaled + 5 * units_per_inch) / (10 * units_per_inch));
    }
    constexpr PixelRect to_pixels(UnitRect r) const
    {
        return { to_pixels(r.left), to_pixels(r.top), to_pixels(r.right()), to_pixels(r.bottom()) };
    }
    // Font sizes are in points (1/72 inch).
    constexpr double points_to_pixels(double points) const { return points * m_tenths / 720.0; }

    friend constexpr bool operator==(Density, Density) = default;

private:
    int m_tenths;
};

} // namespace form

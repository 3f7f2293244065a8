#pragma once

#include "form/geometry.h"

#include <algorithm>
#include <cmath>

namespace form::wayland {

// A surface's scale in 120ths, the unit fractional scaling speaks in; an output's integer scale
// n is 120 n. The form is painted at the matching density (96 dpi times the scale), so text
// and picture are drawn at the screen's own resolution instead of being enlarged by the
// compositor.
class Scale {
public:
    // Real outputs go up to 300 or 400 %: a larger scale is drawn at 4 and enlarged by the
    // compositor, so that an output's odd claim cannot ask for buffers of hundreds of MiB. Below
    // 1 the page is drawn at 96 dpi and reduced, as its 8-point text would not be legible drawn
    // any smaller.
    static constexpr int largest_factor = 4;

    constexpr explicit Scale(int in_120ths = 120)
        : m_in_120ths(std::clamp(in_120ths, 120, 120 * largest_factor))
    {
    }
    static constexpr Scale integer(int factor) { return Scale(120 * std::clamp(factor, 1, largest_factor)); }

    constexpr int in_120ths() const { return m_in_120ths; }
    constexpr bool is_integer() const { return m_in_120ths % 120 == 0; }
    constexpr int factor() const { return m_in_120ths / 120; } // for an integer scale
    // 96 dpi times in_120ths / 120 is 0.8 dpi, or 8 tenths of a dpi, per 120th: exact, so that
    // the form at this density is the logical size times the scale, rounded as the fractional
    // scaling protocol rounds a toplevel's buffer (halfway away from zero).
    constexpr Density density() const { return Density::from_tenths(8 * m_in_120ths); }

    // Surface coordinates are logical pixels (96 dpi); the form hit-tests in its own pixels.
    Point to_form_pixels(double x, double y) const
    {
        const double ratio = m_in_120ths / 120.0;
        return { static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)) };
    }

    friend constexpr bool operator==(Scale, Scale) = default;

private:
    int m_in_120ths;
};

} // namespace form::wayland

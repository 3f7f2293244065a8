#pragma once

#include "form/geometry.h"

#include <cstdint>
#include <cstdlib>

namespace form {

// Tells a double-click's second press from a new click, for platforms whose pointer events do
// not say so: a press close in time and place to the previous press that was itself not the
// second of a pair. A third press starts a new click again.
class DoubleClickDetector {
public:
    static constexpr std::uint32_t default_interval_ms = 500;
    static constexpr int default_slop_px = 2; // either way, a 4-pixel box around the first press

    bool is_second_press(Point p, std::uint32_t time_ms)
    {
        bool second = m_armed && time_ms - m_time_ms <= default_interval_ms
            && std::abs(p.x - m_point.x) <= default_slop_px && std::abs(p.y - m_point.y) <= default_slop_px;
        m_armed = !second;
        m_point = p;
        m_time_ms = time_ms;
        return second;
    }

private:
    bool m_armed = false;
    Point m_point;
    std::uint32_t m_time_ms = 0;
};

} // namespace form

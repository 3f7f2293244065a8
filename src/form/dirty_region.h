#pragma once

#include "form/geometry.h"

#include <span>
#include <vector>

namespace form {

// The parts of a window that must be painted again: a few rectangles, each the ink a label drew
// or is about to draw. Rectangles that overlap much are joined, so that a pixel is seldom
// painted twice, but two small areas far apart (a heading and a button) stay two.
class DirtyRegion {
public:
    void add(PixelRect rect);
    void clear() { m_rects.clear(); }
    bool empty() const { return m_rects.empty(); }
    std::span<const PixelRect> rects() const { return m_rects; }
    // One rectangle around all of them, for a backend that repaints a single area.
    PixelRect bounds() const;
    // The rectangles cut into bands of at most `rows` rows, top to bottom within each rectangle:
    // a band is painted, then handed on while the next is painted.
    void bands(int rows, std::vector<PixelRect>& out) const;

private:
    std::vector<PixelRect> m_rects;
};

} // namespace form

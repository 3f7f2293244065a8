#pragma once

#include "form/geometry.h"

#include <cstddef>
#include <span>
#include <vector>

namespace form {

// The parts of a window that must be painted again: the ink of each line a label drew before and
// of each line it draws now. Handed out as their exact union in disjoint rectangles, so that no
// pixel is painted twice and none is painted that no text touches: bands from top to bottom, in
// each band its pieces from left to right, and touching bands of the same pieces as one.
class DirtyRegion {
public:
    void add(PixelRect rect);
    bool empty() const { return m_added.empty(); }
    std::span<const PixelRect> rects() const;
    // One rectangle around all of it, for a backend that repaints a single area.
    PixelRect bounds() const;
    // The rectangles cut into bands, top to bottom, that fill spaces of `room` pixels one after
    // another, as a scratch of that size is filled: a band is painted there, then handed on while
    // the next is painted. Each band has as many rows as fit in what is left of the space; a new
    // space is begun where not one row fits. A band that fills a space only in part leaves the
    // rest to the next one, so that a space is handed on full, not once for every rectangle.
    void bands(std::size_t room, std::vector<PixelRect>& out) const;

private:
    std::vector<PixelRect> m_added;
    mutable std::vector<PixelRect> m_union; // of m_added, made when first asked for
    mutable bool m_union_made = true;
};

} // namespace form

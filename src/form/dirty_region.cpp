/*
 * Collects rectangles that need painting and turns them, when asked, into disjoint pieces covering
 * the same pixels. add() only stores; rects() builds the union once and keeps it until another
 * rectangle is added. bands() cuts those pieces to a pixel budget, while bounds() works from the
 * stored rectangles alone.
 */
#include "form/dirty_region.h"

#include <algorithm>

namespace form {

void DirtyRegion::add(PixelRect rect)
{
    // Empty rectangles stop here, so each piece of the union has a width above zero and bands()
    // can divide by it.
    if (rect.empty())
        return;
    m_added.push_back(rect);
    m_union_made = false;
}

PixelRect DirtyRegion::bounds() const
{
    PixelRect all;
    for (const PixelRect& r : m_added)
        all = unite(all, r);
    return all;
}

// The span points into m_union, so the rebuild that follows a later add() invalidates it.
std::span<const PixelRect> DirtyRegion::rects() const
{
    if (m_union_made)
        return m_union;
    m_union.clear();
    // Every top and bottom edge starts a new band; in each band, the x intervals of the
    // rectangles across it, joined where they touch or overlap.
    std::vector<int> edges;
    for (const PixelRect& r : m_added) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<PixelRect> across;
    std::size_t previous_band = 0; // where the last band's pieces start in m_union
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        int top = edges[i];
        int bottom = edges[i + 1];
        across.clear();
        for (const PixelRect& r : m_added) {
            // Each edge is a band limit, so a rectangle spans a band wholly or not at all.
            // {0,0,10,10} and {5,5,15,15} give rows 0-5, 5-10 and 10-15 with x from 0 to 10, 0 to
            // 15 and 5 to 15.
            if (r.top <= top && r.bottom >= bottom)
                across.push_back(r);
        }
        std::sort(across.begin(), across.end(), [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
        std::size_t band_start = m_union.size();
        for (std::size_t k = 0; k < across.size();) {
            int left = across[k].left;
            int right = across[k].right;
            for (++k; k < across.size() && across[k].left <= right; ++k)
                right = std::max(right, across[k].right);
            m_union.push_back({ left, top, right, bottom });
        }
        // The same pieces as the band just above, touching it: that band grows instead.
        std::size_t pieces = m_union.size() - band_start;
        // The bottom test keeps equal bands apart across a gap, since a band without pieces leaves
        // previous_band as it was.
        bool same = pieces > 0 && band_start - previous_band == pieces && m_union[previous_band].bottom == top
            && std::equal(m_union.begin() + static_cast<std::ptrdiff_t>(band_start), m_union.end(),
                m_union.begin() + static_cast<std::ptrdiff_t>(previous_band),
                [](const PixelRect& a, const PixelRect& b) { return a.left == b.left && a.right == b.right; });
        if (same) {
            m_union.resize(band_start);
            for (std::size_t k = previous_band; k < band_start; ++k)
                m_union[k].bottom = bottom;
        } else if (pieces > 0) {
            previous_band = band_start;
        }
    }
    m_union_made = true;
    return m_union;
}

void DirtyRegion::bands(std::size_t room, std::vector<PixelRect>& out) const
{
    out.clear();
    std::size_t left = room; // in the space being filled
    for (const PixelRect& r : rects()) {
        auto width = static_cast<std::size_t>(r.width());
        for (int top = r.top; top < r.bottom;) {
            // With room 100 and a piece 30 wide and 5 high, the first band takes 3 rows and leaves
            // 10 pixels; no row fits there, so a new space takes the other 2 rows and leaves 40.
            std::size_t rows = left / width;
            if (rows == 0) {
                left = room;
                // At least one row goes out even if it is wider than the room, or the loop would
                // never advance; the subtraction below then stops at zero instead of wrapping.
                rows = std::max<std::size_t>(room / width, 1);
            }
            int bottom = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(r.bottom - top), rows)) + top;
            out.push_back({ r.left, top, r.right, bottom });
            left -= std::min(left, width * static_cast<std::size_t>(bottom - top));
            top = bottom;
        }
    }
}

} // namespace form

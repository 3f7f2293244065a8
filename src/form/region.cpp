/*
 * Cuts an area into horizontal bands at the cover edges inside it, so that no cover starts or ends
 * within a band, then cuts each band into x intervals. A band with the same columns as the one
 * above extends it instead of adding pieces. An area of 10 by 10 with one cover over x 2 to 5 and
 * y 3 to 6 gives five pieces: one above, three side by side, one below.
 */
#include "form/region.h"

#include <algorithm>

namespace form {

namespace {

// The x intervals of one band, covered and not, left to right.
void band_pieces(PixelRect band, std::span<const PixelRect> covers, std::vector<RegionPiece>& out)
{
    std::vector<PixelRect> spans;
    for (const PixelRect& cover : covers) {
        PixelRect part = intersect(cover, band);
        if (!part.empty())
            spans.push_back(part);
    }
    std::sort(spans.begin(), spans.end(), [](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
    int x = band.left;
    for (std::size_t i = 0; i < spans.size();) {
        int left = spans[i].left;
        int right = spans[i].right;
        // Sorted by left edge, overlapping or touching spans become one: 0 to 4 and 4 to 6 give 0
        // to 6.
        for (++i; i < spans.size() && spans[i].left <= right; ++i)
            right = std::max(right, spans[i].right);
        if (left > x)
            out.push_back({ { x, band.top, left, band.bottom }, false });
        out.push_back({ { left, band.top, right, band.bottom }, true });
        x = right;
    }
    if (x < band.right)
        out.push_back({ { x, band.top, band.right, band.bottom }, false });
}

bool same_columns(std::span<const RegionPiece> a, std::span<const RegionPiece> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RegionPiece& p, const RegionPiece& q) {
        return p.covered == q.covered && p.rect.left == q.rect.left && p.rect.right == q.rect.right;
    });
}

} // namespace

void split_by_cover(PixelRect area, std::span<const PixelRect> covers, std::vector<RegionPiece>& out)
{
    out.clear();
    if (area.empty())
        return;
    // Every cover edge inside the area starts a new band.
    std::vector<int> edges { area.top, area.bottom };
    for (const PixelRect& cover : covers) {
        if (intersect(cover, area).empty())
            continue;
        for (int y : { cover.top, cover.bottom }) {
            if (y > area.top && y < area.bottom)
                edges.push_back(y);
        }
    }
    std::sort(edges.begin(), edges.end());
    // An edge shared by several covers is kept once, else a band of no height would appear.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::size_t previous_band = 0;
    std::vector<RegionPiece> band;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        band.clear();
        band_pieces({ area.left, edges[i], area.right, edges[i + 1] }, covers, band);
        // Taken anew on each pass, as the insert below can move the vector's storage.
        std::span<RegionPiece> last(out.begin() + static_cast<std::ptrdiff_t>(previous_band), out.end());
        if (!last.empty() && same_columns(last, band)) {
            // previous_band stays put here, so a third band with these columns can join too.
            for (RegionPiece& piece : last)
                piece.rect.bottom = edges[i + 1];
            continue;
        }
        previous_band = out.size();
        out.insert(out.end(), band.begin(), band.end());
    }
}

} // namespace form

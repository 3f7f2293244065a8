#pragma once

#include "form/geometry.h"

#include <span>
#include <vector>

namespace form {

struct RegionPiece {
    PixelRect rect;
    bool covered; // inside the union of the covers, else outside all of them
};

// Splits area into disjoint rectangles that together fill it, each wholly inside the union of
// the covers or wholly outside every one: bands from top to bottom, pieces from left to right in
// each, touching bands of the same pieces joined. A window uses it to put its untouched base
// layer straight on the screen and to compose only where labels draw over it.
void split_by_cover(PixelRect area, std::span<const PixelRect> covers, std::vector<RegionPiece>& out);

} // namespace form

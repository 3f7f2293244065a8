#include "form/dirty_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using form::DirtyRegion;
using form::PixelRect;

bool in_any(std::span<const PixelRect> rects, form::Point p)
{
    for (const PixelRect& r : rects) {
        if (r.contains(p))
            return true;
    }
    return false;
}

TEST(DirtyRegion, HandsOutTheExactUnionInDisjointRectangles)
{
    struct Case {
        const char* what;
        std::vector<PixelRect> added;
        std::size_t pieces; // how few rectangles the union takes
    };
    const Case cases[] = {
        { "nothing", { {}, { 5, 5, 5, 9 } }, 0 },
        { "one inside another", { { 0, 0, 100, 100 }, { 10, 10, 20, 20 } }, 1 },
        { "an old and a new line of one label", { { 10, 0, 90, 20 }, { 0, 2, 100, 18 } }, 3 },
        { "the same line twice", { { 10, 0, 90, 20 }, { 10, 0, 90, 20 } }, 1 },
        { "lines one under the other", { { 0, 0, 50, 10 }, { 0, 10, 50, 20 }, { 0, 20, 50, 30 } }, 1 },
        { "a heading and a button far below", { { 0, 0, 100, 20 }, { 0, 300, 40, 320 } }, 2 },
        { "side by side with a gap", { { 0, 0, 10, 10 }, { 20, 0, 30, 10 } }, 2 },
        { "a corner overlap", { { 0, 0, 100, 100 }, { 50, 50, 150, 150 } }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirtyRegion region;
        PixelRect all;
        for (const PixelRect& r : c.added) {
            region.add(r);
            if (!r.empty())
                all = form::unite(all, r);
        }
        std::span<const PixelRect> rects = region.rects();
        EXPECT_EQ(rects.size(), c.pieces);
        EXPECT_EQ(region.bounds(), all);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(form::intersect(rects[i], rects[j]).empty()) << i << " and " << j << " overlap";
        }
        // Every pixel of the union and nothing else.
        for (int y = all.top - 1; y <= all.bottom; ++y) {
            for (int x = all.left - 1; x <= all.right; ++x)
                ASSERT_EQ(in_any(rects, { x, y }), in_any(c.added, { x, y })) << x << "," << y;
        }
    }
}

// Bands fill spaces of the room given one after another: a rectangle's first band takes what is
// left of the space the one before began, and a band that would not fit begins a new space.
TEST(DirtyRegion, BandsFillEachSpaceBeforeTheNext)
{
    struct Case {
        std::vector<PixelRect> added;
        std::size_t room;
        std::vector<PixelRect> bands;
    };
    const std::vector<Case> cases {
        // 128 rows of the narrow rectangle to a space; its last 44 rows leave room for the other.
        { { { 0, 0, 10, 300 }, { 50, 500, 60, 510 } }, 1280,
            { { 0, 0, 10, 128 }, { 0, 128, 10, 256 }, { 0, 256, 10, 300 }, { 50, 500, 60, 510 } } },
        // 500 of 1000 pixels used: 16 rows of width 30 fit after them, the other 24 in a new space.
        { { { 0, 0, 10, 50 }, { 0, 100, 30, 140 } }, 1000,
            { { 0, 0, 10, 50 }, { 0, 100, 30, 116 }, { 0, 116, 30, 140 } } },
        // Wider than the room: a row at a time, never none.
        { { { 0, 0, 10, 3 } }, 4, { { 0, 0, 10, 1 }, { 0, 1, 10, 2 }, { 0, 2, 10, 3 } } },
    };
    for (const Case& c : cases) {
        DirtyRegion region;
        for (const PixelRect& r : c.added)
            region.add(r);
        std::vector<PixelRect> bands;
        region.bands(c.room, bands);
        EXPECT_EQ(bands, c.bands) << "room " << c.room;
    }
}

} // namespace

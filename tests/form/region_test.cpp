#include "form/region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using form::PixelRect;

struct Case {
    const char* what;
    PixelRect area;
    std::vector<PixelRect> covers;
};

bool inside_any(int x, int y, const std::vector<PixelRect>& covers)
{
    for (const PixelRect& c : covers) {
        if (c.contains({ x, y }))
            return true;
    }
    return false;
}

// Every pixel of the area lies in exactly one piece, and that piece says rightly whether a cover
// holds it; nothing outside the area is in a piece.
TEST(Region, PiecesTileTheAreaAndTellCoveredFromBare)
{
    const Case cases[] = {
        { "no covers", { 0, 0, 40, 30 }, {} },
        { "one cover inside", { 0, 0, 40, 30 }, { { 5, 5, 15, 10 } } },
        { "a cover sticking out of the area", { 10, 10, 40, 30 }, { { 0, 0, 20, 20 } } },
        { "a cover outside the area", { 0, 0, 40, 30 }, { { 50, 50, 60, 60 } } },
        { "overlapping covers (a heading over a body)", { 0, 0, 40, 30 }, { { 2, 4, 38, 12 }, { 2, 11, 39, 28 } } },
        { "side by side in one row, touching", { 0, 0, 40, 30 },
            { { 1, 2, 10, 5 }, { 10, 2, 20, 5 }, { 25, 2, 30, 5 } } },
        { "a footer between two buttons, starting higher", { 0, 0, 40, 30 },
            { { 1, 20, 8, 26 }, { 12, 17, 28, 26 }, { 30, 20, 38, 26 } } },
        { "the whole area covered", { 0, 0, 40, 30 }, { { 0, 0, 40, 30 } } },
        { "an empty area", { 5, 5, 5, 9 }, { { 0, 0, 10, 10 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<form::RegionPiece> pieces;
        form::split_by_cover(c.area, c.covers, pieces);
        std::vector<int> seen(50 * 50, 0);
        for (const auto& piece : pieces) {
            ASSERT_FALSE(piece.rect.empty());
            for (int y = piece.rect.top; y < piece.rect.bottom; ++y) {
                for (int x = piece.rect.left; x < piece.rect.right; ++x) {
                    ASSERT_TRUE(c.area.contains({ x, y }));
                    ++seen[static_cast<std::size_t>(y) * 50 + x];
                    ASSERT_EQ(piece.covered, inside_any(x, y, c.covers)) << x << "," << y;
                }
            }
        }
        for (int y = c.area.top; y < c.area.bottom; ++y) {
            for (int x = c.area.left; x < c.area.right; ++x)
                ASSERT_EQ(seen[static_cast<std::size_t>(y) * 50 + x], 1) << x << "," << y;
        }
    }
}

// Rows with the same covers make one band: a label a hundred rows high is one piece, not a hundred.
TEST(Region, RowsWithTheSameCoversAreOneBand)
{
    std::vector<form::RegionPiece> pieces;
    form::split_by_cover({ 0, 0, 100, 100 }, std::vector<PixelRect> { { 10, 10, 90, 90 } }, pieces);
    EXPECT_EQ(pieces.size(), 5u); // above, left, the cover, right, below
}

} // namespace

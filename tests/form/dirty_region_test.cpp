#include "form/dirty_region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using form::DirtyRegion;
using form::PixelRect;

long long covered_pixels(const DirtyRegion& region, PixelRect within)
{
    long long n = 0;
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            for (const PixelRect& r : region.rects()) {
                if (r.contains({ x, y })) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

TEST(DirtyRegion, JoinsWhatOverlapsMuchAndKeepsFarAreasApart)
{
    struct Case {
        const char* what;
        std::vector<PixelRect> added;
        std::vector<PixelRect> expected;
    };
    const Case cases[] = {
        { "nothing", { {}, { 5, 5, 5, 9 } }, {} },
        { "one inside another", { { 0, 0, 100, 100 }, { 10, 10, 20, 20 } }, { { 0, 0, 100, 100 } } },
        { "an old and a new text of one label", { { 10, 0, 90, 20 }, { 0, 0, 100, 18 } }, { { 0, 0, 100, 20 } } },
        { "a heading and a button far below", { { 0, 0, 100, 20 }, { 0, 300, 40, 320 } },
            { { 0, 0, 100, 20 }, { 0, 300, 40, 320 } } },
        { "a corner overlap of two large areas", { { 0, 0, 100, 100 }, { 50, 50, 150, 150 } },
            { { 0, 0, 100, 100 }, { 50, 50, 150, 150 } } },
        // The third joins the first two once they are joined.
        { "joined in turn", { { 0, 0, 50, 10 }, { 0, 20, 50, 30 }, { 0, 5, 50, 25 } }, { { 0, 0, 50, 30 } } },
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
        std::vector<PixelRect> rects(region.rects().begin(), region.rects().end());
        EXPECT_EQ(rects, c.expected);
        EXPECT_EQ(region.bounds(), all);
        // Nothing added is left out.
        for (const PixelRect& r : c.added)
            EXPECT_EQ(covered_pixels(region, r), r.empty() ? 0 : static_cast<long long>(r.width()) * r.height());
    }
}

TEST(DirtyRegion, BandsCoverEachRectangleTopToBottom)
{
    DirtyRegion region;
    region.add({ 0, 0, 10, 300 });
    region.add({ 50, 500, 60, 510 });
    std::vector<PixelRect> bands;
    region.bands(128, bands);
    EXPECT_EQ(bands,
        (std::vector<PixelRect> { { 0, 0, 10, 128 }, { 0, 128, 10, 256 }, { 0, 256, 10, 300 }, { 50, 500, 60, 510 } }));
}

} // namespace

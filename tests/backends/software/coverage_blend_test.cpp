#include "backends/software/coverage_blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using form::software::Pixel;

// The blend as a plain division by 255, rounded half away from zero: what the painter is held to.
int divided(int d, int s, int alpha)
{
    int delta = (s - d) * alpha;
    return d + (delta + (delta >= 0 ? 127 : -127)) / 255;
}

TEST(CoverageBlend, EqualsTheDivisionForEveryValueColourAndCoverage)
{
    int wrong = 0;
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int d = 0; d < 256; ++d) {
            for (int s = 0; s < 256; ++s) {
                // Each channel in its own place, the others set so that a carry between lanes shows.
                Pixel dst = static_cast<Pixel>(d << 16 | (255 - d) << 8 | d);
                Pixel colour = static_cast<Pixel>(s << 16 | (255 - s) << 8 | s);
                Pixel expected = static_cast<Pixel>(
                    divided(d, s, alpha) << 16 | divided(255 - d, 255 - s, alpha) << 8 | divided(d, s, alpha));
                if (form::software::blend_coverage(dst, colour, static_cast<unsigned>(alpha)) != expected
                    && ++wrong < 5)
                    ADD_FAILURE() << "d " << d << " s " << s << " alpha " << alpha;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Rows of every coverage, then runs of 0, of 255 and of any coverage, at offsets and widths that
// start and end runs anywhere, in a target wider than the glyph: blending rows gives the pixels of
// the blend one by one, and leaves the others as they were, beside the glyph too.
TEST(CoverageBlend, BlendingRowsBlendsAsEachPixelAlone)
{
    constexpr int coverage_stride = 600;
    constexpr int rows = 3;
    constexpr int target_stride = coverage_stride + 16;
    std::mt19937 random(7);
    std::vector<std::uint8_t> coverage(coverage_stride * rows);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        std::size_t x = i % coverage_stride;
        std::size_t y = i / coverage_stride;
        int run = static_cast<int>(i / 9) % 3;
        if (x < 256)
            coverage[i] = static_cast<std::uint8_t>(x + y);
        else
            coverage[i] = static_cast<std::uint8_t>(run == 0 ? 0 : run == 1 ? 255 : random());
    }
    std::vector<Pixel> before(static_cast<std::size_t>(target_stride) * rows);
    for (Pixel& p : before)
        p = static_cast<Pixel>(random());
    for (Pixel colour : { Pixel { 0xffc080 }, Pixel { 0x000000 }, Pixel { 0xffffff }, Pixel { 0x123456 } }) {
        for (int start : { 0, 1, 3, 5 }) {
            for (int width : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 17, 296, 595 }) {
                std::vector<Pixel> target = before;
                form::software::blend_coverage_rows(target.data() + start, target_stride, coverage.data() + start,
                    coverage_stride, width, rows, colour);
                for (std::size_t i = 0; i < target.size(); ++i) {
                    int x = static_cast<int>(i) % target_stride;
                    std::size_t y = i / target_stride;
                    bool inside = x >= start && x < start + width;
                    std::uint8_t alpha = inside ? coverage[y * coverage_stride + static_cast<std::size_t>(x)] : 0;
                    Pixel expected = alpha != 0 ? form::software::blend_coverage(before[i], colour, alpha) : before[i];
                    ASSERT_EQ(target[i], expected) << "pixel " << x << " of row " << y << ", " << start << "+" << width;
                }
            }
        }
    }
}

TEST(CoverageBlend, IgnoresAndClearsTheTopByte)
{
    EXPECT_EQ(form::software::blend_coverage(0xff123456, 0xff654321, 128),
        form::software::blend_coverage(0x00123456, 0x00654321, 128));
    EXPECT_EQ(form::software::blend_coverage(0xff123456, 0x00654321, 0) >> 24, 0u);
}

} // namespace

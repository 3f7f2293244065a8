#include "form/software/coverage_blend.h"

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

// A row of every coverage, then runs of 0, of 255 and of any coverage, at offsets and lengths
// that start and end runs anywhere: the pixels blended are those of the blend one by one; the
// others are left as they were.
TEST(CoverageBlend, ARowBlendsAsEachPixelAlone)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> coverage(600);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        int run = static_cast<int>(i / 9) % 3;
        coverage[i] = static_cast<std::uint8_t>(i < 256 ? i : run == 0 ? 0 : run == 1 ? 255 : random());
    }
    std::vector<Pixel> before(coverage.size());
    for (Pixel& p : before)
        p = static_cast<Pixel>(random());
    for (Pixel colour : { Pixel { 0xffc080 }, Pixel { 0x000000 }, Pixel { 0xffffff }, Pixel { 0x123456 } }) {
        for (int start : { 0, 1, 3 }) {
            for (int count : { 0, 1, 3, 4, 5, 17, 296, 596 }) {
                std::vector<Pixel> row = before;
                form::software::blend_coverage_row(row.data() + start, coverage.data() + start, count, colour);
                for (std::size_t i = 0; i < row.size(); ++i) {
                    bool inside = static_cast<int>(i) >= start && static_cast<int>(i) < start + count;
                    Pixel expected = inside && coverage[i] != 0
                        ? form::software::blend_coverage(before[i], colour, coverage[i])
                        : before[i];
                    ASSERT_EQ(row[i], expected) << "pixel " << i << " of " << start << "+" << count;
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

#include "form/software/coverage_blend.h"

#include <gtest/gtest.h>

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

TEST(CoverageBlend, IgnoresAndClearsTheTopByte)
{
    EXPECT_EQ(form::software::blend_coverage(0xff123456, 0xff654321, 128),
        form::software::blend_coverage(0x00123456, 0x00654321, 128));
    EXPECT_EQ(form::software::blend_coverage(0xff123456, 0x00654321, 0) >> 24, 0u);
}

} // namespace

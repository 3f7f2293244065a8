/*
 * Checks how PixelConverter turns the back buffer's 0xrrggbb pixels into other pixel layouts. The
 * tests share a handful of constant formats and go from single values, through the shortcut for a
 * layout that needs no conversion, to a whole convert call on a small image. That last one
 * compares every byte of the image, so a stray write fails it as surely as a wrong colour.
 */
#include "backends/software/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using form::software::Pixel;
using form::software::PixelConverter;
using form::software::PixelFormat;

// Masks for red, green and blue, then the depth, the bits a pixel takes in memory, and the byte
// order.
constexpr PixelFormat rgb565 { 0xf800, 0x07e0, 0x001f, 16, 16, false };
constexpr PixelFormat rgb555 { 0x7c00, 0x03e0, 0x001f, 15, 16, false };
constexpr PixelFormat rgb30 { 0x3ff00000, 0x000ffc00, 0x000003ff, 30, 32, false };
constexpr PixelFormat argb32 { 0xff0000, 0x00ff00, 0x0000ff, 32, 32, false };
constexpr PixelFormat bgr24 { 0x0000ff, 0x00ff00, 0xff0000, 24, 32, false };

TEST(PixelConverter, RoundsEachChannelToTheNearestLevelOfTheFormat)
{
    // Further roundings in the table: 0x80 is 128 x 63 / 255 = 31.6, so level 32 in six bits, and
    // 128 x 1023 / 255 = 513.5, so 514 in ten.
    struct Case {
        PixelFormat format;
        Pixel rgb;
        std::uint32_t expected;
    };
    // 7 of 255 is nearer to level 1 of 31 (8.2) than to 0: truncating would give black.
    const Case cases[] = {
        { rgb565, 0x000000, 0x0000 },
        { rgb565, 0xffffff, 0xffff },
        { rgb565, 0x070707, (1u << 11) | (2u << 5) | 1u },
        { rgb565, 0xff8000, (31u << 11) | (32u << 5) },
        { rgb555, 0x070707, (1u << 10) | (1u << 5) | 1u },
        { rgb30, 0xff0080, 0x3ff00000 | 514u },
        { bgr24, 0x123456, 0x563412 },
        // The bits of a 32-bit visual outside the channels are alpha: opaque.
        { argb32, 0x000000, 0xff000000 },
        { argb32, 0x123456, 0xff123456 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelConverter(c.format).pixel(c.rgb), c.expected)
            << std::hex << c.rgb << " into depth " << std::dec << c.format.depth;
}

TEST(PixelConverter, OnlyTheBackBuffersOwnLayoutNeedsNoConversion)
{
    EXPECT_TRUE(PixelConverter(PixelFormat {}).is_identity());
    PixelFormat other_byte_order;
    // Flipped, not set to true, so that it differs from the default whichever order that has.
    other_byte_order.most_significant_byte_first = !other_byte_order.most_significant_byte_first;
    for (const PixelFormat& other : { rgb565, rgb30, argb32, bgr24, other_byte_order })
        EXPECT_FALSE(PixelConverter(other).is_identity()) << other.depth;
}

TEST(PixelConverter, WritesOnlyTheAreaInTheImagesByteOrderWithPaddedRows)
{
    // White around the one red pixel: a neighbour converted by mistake would write 0xffff over the
    // 0xaa filler.
    std::vector<Pixel> back(3 * 2, 0xffffff);
    form::software::PixelView view { back.data(), 3, 2, 3 };
    for (bool msb_first : { false, true }) {
        PixelFormat format = rgb565;
        format.most_significant_byte_first = msb_first;
        ASSERT_EQ(format.row_bytes(3), 8u); // 6 bytes of pixels, padded to 32 bits
        std::vector<std::uint8_t> image(16, 0xaa);
        back[1 * 3 + 1] = 0xff0000; // the second pixel of the second row
        // The area's right and bottom are exclusive, so this is one pixel: row 1 starts at byte 8
        // and column 1 is 2 bytes further, hence bytes 10 and 11.
        PixelConverter(format).convert(view, { 1, 1, 2, 2 }, image.data());
        std::vector<std::uint8_t> expected(16, 0xaa);
        expected[8 + 2] = msb_first ? 0xf8 : 0x00;
        expected[8 + 3] = msb_first ? 0x00 : 0xf8;
        EXPECT_EQ(image, expected) << "most significant byte first: " << msb_first;
    }
}

} // namespace

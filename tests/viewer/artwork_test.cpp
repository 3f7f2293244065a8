/*
 * Checks the viewer's picture and icon first by the raw fields of their file headers, then by the
 * pixels the software decoders make of them. For the picture, segments() lists where each marker
 * segment's contents start, and the test reads the JFIF and frame fields at offsets from there.
 * For the icon, the test follows the offset in the directory entry to the bitmap header.
 */
#include "backends/software/icon_image.h"
#include "backends/software/jpeg_image.h"
#include "viewer/artwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>

namespace {

// JPEG stores numbers high byte first and ICO low byte first: the bytes 02 80 are 640 to be16 and
// 32770 to le16. The caller must keep at + 1 inside the data.
unsigned be16(std::span<const std::uint8_t> d, std::size_t at) { return (d[at] << 8) | d[at + 1]; }
unsigned le16(std::span<const std::uint8_t> d, std::size_t at) { return d[at] | (d[at + 1] << 8); }

struct Segment {
    std::uint8_t marker;
    std::size_t start; // of the segment's contents, after its length
};

// The marker segments before the image data, in order.
std::vector<Segment> segments(std::span<const std::uint8_t> jpeg)
{
    std::vector<Segment> out;
    // The two bytes of the start-of-image marker carry no length, so the walk starts after them.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xff) {
        std::uint8_t marker = jpeg[at + 1];
        out.push_back({ marker, at + 4 });
        // Compressed data without segment lengths follows the scan header, so the scan is the last
        // segment listed.
        if (marker == 0xda)
            break;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + be16(jpeg, at + 2);
    }
    return out;
}

TEST(Artwork, ThePictureIsABaselineJfif102JpegOf640By480At72Dpi)
{
    auto jpeg = viewer::picture_jpeg();
    ASSERT_GT(jpeg.size(), 1000u);
    EXPECT_EQ(be16(jpeg, 0), 0xffd8u);
    auto parts = segments(jpeg);
    ASSERT_FALSE(parts.empty());
    const Segment& app0 = parts.front();
    ASSERT_EQ(app0.marker, 0xe0);
    // The explicit 5 keeps the closing NUL in the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&jpeg[app0.start]), 5), std::string("JFIF\0", 5));
    EXPECT_EQ(jpeg[app0.start + 5], 1); // version 1.02
    EXPECT_EQ(jpeg[app0.start + 6], 2);
    EXPECT_EQ(jpeg[app0.start + 7], 1); // dots per inch
    EXPECT_EQ(be16(jpeg, app0.start + 8), 72u);
    EXPECT_EQ(be16(jpeg, app0.start + 10), 72u);

    int frames = 0;
    for (const Segment& s : parts) {
        EXPECT_NE(s.marker, 0xc2) << "progressive";
        if (s.marker != 0xc0)
            continue;
        ++frames;
        EXPECT_EQ(jpeg[s.start], 8);              // bits per component
        EXPECT_EQ(be16(jpeg, s.start + 1), 480u); // height
        EXPECT_EQ(be16(jpeg, s.start + 3), 640u); // width
        EXPECT_EQ(jpeg[s.start + 5], 3);          // components
    }
    EXPECT_EQ(frames, 1);

    // Dark under the labels: the light orange text needs the contrast.
    form::software::Image image = form::software::decode_jpeg(jpeg);
    long red = 0, green = 0, blue = 0;
    for (auto p : image.pixels) {
        red += (p >> 16) & 0xff;
        green += (p >> 8) & 0xff;
        blue += p & 0xff;
    }
    long n = static_cast<long>(image.pixels.size());
    EXPECT_LT(red / n, 48);
    EXPECT_LT(green / n, 30);
    EXPECT_LT(blue / n, 30);
}

TEST(Artwork, TheIconIsOne48By48ImageOf256ColoursWithAMask)
{
    auto ico = viewer::icon_ico();
    // A 6-byte directory, one 16-byte entry and a 40-byte bitmap header.
    ASSERT_GE(ico.size(), 22u + 40u);
    EXPECT_EQ(le16(ico, 0), 0u); // reserved
    EXPECT_EQ(le16(ico, 2), 1u); // an icon
    EXPECT_EQ(le16(ico, 4), 1u); // one image
    EXPECT_EQ(ico[6], 48);
    EXPECT_EQ(ico[7], 48);
    EXPECT_EQ(le16(ico, 12), 8u); // bits per pixel
    std::size_t header = ico[18] | (ico[19] << 8) | (ico[20] << 16) | (ico[21] << 24);
    EXPECT_EQ(le16(ico, header + 8), 96u); // the colour image and the mask
    EXPECT_EQ(le16(ico, header + 14), 8u);

    std::optional<form::software::Image> image = form::software::decode_icon(ico);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 48);
    EXPECT_EQ(image->height, 48);
    EXPECT_EQ(image->pixels.front() >> 24, 0u) << "the corners are transparent";
    // Row 24, column 24; the top byte of a pixel is its alpha.
    EXPECT_EQ(image->pixels[24 * 48 + 24] >> 24, 0xffu) << "the middle is not";
}

} // namespace

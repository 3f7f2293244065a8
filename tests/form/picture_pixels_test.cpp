#include "form/software/jpeg_image.h"
#include "form/software/packed_pixels.h"
#include "form/software/picture_pixels.h"
#include "viewer/artwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using form::PictureBytes;
using form::software::Image;
using form::software::Pixel;
using form::software::PixelView;

Image blank(int width, int height)
{
    return { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
}

// Every byte of the build's pixels is the program's decoder's, so a start that unpacks them shows
// what one that decodes the JPEG would.
TEST(PackedPicture, IsTheBuiltInJpegAsTheDecoderMakesIt)
{
    PictureBytes picture = viewer::picture();
    auto packed = form::software::read_packed(picture.decoded);
    ASSERT_TRUE(packed);
    Image decoded = form::software::decode_jpeg(picture.jpeg);
    ASSERT_EQ(packed->width, decoded.width);
    ASSERT_EQ(packed->height, decoded.height);
    Image unpacked = blank(packed->width, packed->height);
    ASSERT_TRUE(form::software::unpack(*packed, unpacked.view()));
    EXPECT_TRUE(unpacked.pixels == decoded.pixels);
}

// The window's picture at each density's size: from the packed pixels or from the JPEG alone it is
// the same, reductions (the decoder's own) and enlargements (twice, and pixman's) included.
TEST(PackedPicture, GivesTheJpegsPictureAtEverySize)
{
    PictureBytes picture = viewer::picture();
    PictureBytes jpeg_only { picture.jpeg, {} };
    const std::vector<std::pair<int, int>> sizes { { 640, 480 }, { 1280, 960 }, { 800, 600 }, { 960, 720 },
        { 600, 450 }, { 480, 360 }, { 320, 240 }, { 1, 1 } };
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Image from_packed = blank(width, height);
        Image from_jpeg = blank(width, height);
        form::software::decode_picture(picture, from_packed.view());
        form::software::decode_picture(jpeg_only, from_jpeg.view());
        EXPECT_TRUE(from_packed.pixels == from_jpeg.pixels);
    }
}

// Bytes that are not sound packed pixels are not taken for them: the picture comes from the JPEG.
TEST(PackedPicture, DamagedBytesLeaveThePictureToTheJpeg)
{
    PictureBytes picture = viewer::picture();
    std::vector<std::uint8_t> good(picture.decoded.begin(), picture.decoded.end());
    auto damaged = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases {
        { "empty", {} },
        { "header only", damaged([](auto& b) { b.resize(12); }) },
        { "another magic", damaged([](auto& b) { b[0] = 'Q'; }) },
        { "zero width", damaged([](auto& b) { b[4] = b[5] = b[6] = b[7] = 0; }) },
        { "a side too large", damaged([](auto& b) { b[11] = 0x40; }) },
        { "wider than its pixels", damaged([](auto& b) { b[4] = static_cast<std::uint8_t>(b[4] + 1); }) },
        { "cut short", damaged([](auto& b) { b.resize(b.size() / 2); }) },
        { "one byte too many", damaged([](auto& b) { b.push_back(0); }) },
    };
    Image expected = form::software::decode_jpeg(picture.jpeg);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Image shown = blank(expected.width, expected.height);
        form::software::decode_picture({ picture.jpeg, bytes }, shown.view());
        EXPECT_TRUE(shown.pixels == expected.pixels);
    }
}

// Rows of a view inside a wider buffer pack and unpack as the rows they are, and nothing beside
// them is written.
TEST(PackedPixels, KeepRowsOfAViewInsideAWiderBuffer)
{
    const int width = 7, height = 5, stride = 11;
    std::vector<Pixel> source(static_cast<std::size_t>(stride) * height);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<Pixel>(i * 2654435761u);
    std::vector<std::uint8_t> bytes = form::software::pack({ source.data(), width, height, stride });
    auto packed = form::software::read_packed(bytes);
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->width, width);
    EXPECT_EQ(packed->height, height);

    const Pixel untouched = 0x12345678;
    std::vector<Pixel> target(static_cast<std::size_t>(stride) * height, untouched);
    ASSERT_TRUE(form::software::unpack(*packed, { target.data(), width, height, stride }));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < stride; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * stride + x;
            EXPECT_EQ(target[i], x < width ? source[i] : untouched) << x << "," << y;
        }
    }
    std::vector<Pixel> wrong_size(static_cast<std::size_t>(width) * height);
    EXPECT_FALSE(form::software::unpack(*packed, { wrong_size.data(), width - 1, height, width - 1 }));
}

} // namespace

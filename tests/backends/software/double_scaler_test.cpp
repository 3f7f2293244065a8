#include "backends/software/double_scaler.h"
#include "backends/software/jpeg_image.h"
#include "backends/software/pixman_scaler.h"
#include "viewer/artwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using form::software::Image;
using form::software::Pixel;
using form::software::PixelView;

// Pixels that differ from their neighbours in every channel, so that any weight or edge taken
// wrongly shows; the top byte is what the decoder writes there.
Image pattern(int width, int height)
{
    Image image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    std::uint32_t state = 12345;
    for (Pixel& p : image.pixels) {
        state = state * 1103515245 + 12345;
        p = 0xff000000 | (state >> 8 & 0xffffff);
    }
    return image;
}

// The channels only: pixman writes its own value into the unused top byte.
std::vector<Pixel> channels(const std::vector<Pixel>& pixels)
{
    std::vector<Pixel> out(pixels);
    for (Pixel& p : out)
        p &= 0xffffff;
    return out;
}

// The program enlarges to twice the size with this scaler instead of pixman's bilinear filter:
// the picture must be the same, edges and odd sizes included.
TEST(ScaleTwice, GivesPixmansBilinearPictureBitForBit)
{
    Image picture = form::software::decode_jpeg(viewer::picture_jpeg());
    std::vector<Image> sources { pattern(1, 1), pattern(2, 2), pattern(5, 3), pattern(7, 1), pattern(1, 6),
        pattern(33, 17), picture };
    for (Image& source : sources) {
        SCOPED_TRACE(std::to_string(source.width) + "x" + std::to_string(source.height));
        const int width = source.width * 2, height = source.height * 2;
        std::vector<Pixel> ours(static_cast<std::size_t>(width) * height);
        std::vector<Pixel> pixmans(ours.size());
        form::software::scale_twice(source.view(), { ours.data(), width, height, width });
        if (!form::software::scale_with_pixman(source.view(), { pixmans.data(), width, height, width }))
            GTEST_SKIP() << "pixman cannot be loaded";
        EXPECT_EQ(channels(ours), channels(pixmans));
    }
}

// The target may be a part of a larger buffer, as the picture's buffer is in a window wider
// than it: nothing outside the target's rows is written.
TEST(ScaleTwice, WritesOnlyTheTargetsPixels)
{
    Image source = pattern(3, 2);
    const int stride = 9;
    std::vector<Pixel> buffer(static_cast<std::size_t>(stride) * 5, 0x12345678);
    form::software::scale_twice(source.view(), { buffer.data(), 6, 4, stride });
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < stride; ++x) {
            if (y >= 4 || x >= 6) {
                EXPECT_EQ(buffer[static_cast<std::size_t>(y) * stride + x], 0x12345678u) << x << "," << y;
            }
        }
    }
}

} // namespace

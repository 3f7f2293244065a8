#include "backends/software/picture_doubler.h"

#include <pixman.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using form::software::Pixel;

constexpr Pixel colour = 0x00ffffff;

// What pixman makes of the picture at twice its size, as the program scaled it before it doubled
// pictures itself: bilinear, edges padded.
std::vector<Pixel> doubled_by_pixman(std::vector<Pixel>& source, int width, int height)
{
    std::vector<Pixel> out(static_cast<std::size_t>(4) * width * height);
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, source.data(), width * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, 2 * width, 2 * height, out.data(), width * 8);
    pixman_transform_t transform;
    pixman_transform_init_scale(
        &transform, pixman_int_to_fixed(width) / (2 * width), pixman_int_to_fixed(height) / (2 * height));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, 2 * width, 2 * height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return out;
}

// Every pixel's colour is pixman's, in the middle and along every edge, whole and in a part that
// starts at odd places (the pieces a band paints). The byte that x8r8g8b8 leaves unused is not
// compared: pixman's vector paths blend it as a channel and its plain C path, the one big-endian
// machines take, sets it to 0xff. Pictures of one pixel are not doubled: pixman takes such a
// picture for a solid colour, opaque.
TEST(PictureDoubler, GivesPixmansBilinearEnlargementPixelForPixel)
{
    std::mt19937 random(22);
    const std::vector<std::pair<int, int>> sizes { { 640, 480 }, { 2, 1 }, { 1, 3 }, { 3, 3 }, { 5, 7 }, { 17, 2 } };
    for (auto [width, height] : sizes) {
        for (Pixel channels : { 0x00ffffffu, 0xffffffffu }) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (channels >> 24 ? " with" : " without")
                + " a top byte");
            std::vector<Pixel> source(static_cast<std::size_t>(width) * height);
            for (Pixel& pixel : source)
                pixel = random() & channels;
            const std::vector<Pixel> expected = doubled_by_pixman(source, width, height);
            std::vector<Pixel> whole(expected.size());
            form::software::PixelView picture { source.data(), width, height, width };
            form::software::double_picture(picture, {}, { whole.data(), 2 * width, 2 * height, 2 * width });
            for (std::size_t i = 0; i < whole.size(); ++i)
                ASSERT_EQ(whole[i] & colour, expected[i] & colour) << "pixel " << i;

            form::Point part { width > 1 ? 1 : 0, height > 1 ? 3 : 0 };
            std::vector<Pixel> piece(expected.size());
            form::software::double_picture(
                picture, part, { piece.data(), 2 * width - part.x, 2 * height - part.y, 2 * width });
            for (int y = 0; y < 2 * height - part.y; ++y) {
                for (int x = 0; x < 2 * width - part.x; ++x)
                    ASSERT_EQ(
                        piece[y * 2 * width + x] & colour, expected[(y + part.y) * 2 * width + x + part.x] & colour)
                        << x << "," << y;
            }
        }
    }
}

} // namespace

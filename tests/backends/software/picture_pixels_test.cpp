#include "backends/software/built_picture.h"
#include "backends/software/decoded_pixels.h"
#include "backends/software/jpeg_image.h"
#include "backends/software/picture_pixels.h"
#include "viewer/artwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using form::software::Image;
using form::software::PictureSource;
using form::software::Pixel;
using form::software::PixelView;

Image blank(int width, int height)
{
    return { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
}

std::vector<Pixel> pixels_of(PixelView view)
{
    std::vector<Pixel> out;
    for (int y = 0; y < view.height; ++y)
        out.insert(out.end(), view.row(y), view.row(y) + view.width);
    return out;
}

// Every pixel the build decoded is the program's decoder's, so a start that shows them shows
// what one that decodes the JPEG would.
TEST(BuiltPicture, IsTheBuiltInJpegAsTheDecoderMakesIt)
{
    PictureSource picture = form::software::source_of(viewer::picture());
    Image decoded = form::software::decode_jpeg(picture.jpeg);
    auto built = form::software::built_pixels(picture, decoded.width, decoded.height);
    ASSERT_TRUE(built);
    EXPECT_TRUE(pixels_of(*built) == decoded.pixels);
    EXPECT_FALSE(form::software::built_pixels(picture, decoded.width - 1, decoded.height));
}

// The window's picture at each density's size: from the build's pixels or from the JPEG alone it
// is the same, reductions (the decoder's own) and enlargements (pixman's) included.
TEST(BuiltPicture, GivesTheJpegsPictureAtEverySize)
{
    PictureSource picture = form::software::source_of(viewer::picture());
    PictureSource jpeg_only { picture.jpeg, {} };
    const std::vector<std::pair<int, int>> sizes { { 640, 480 }, { 1280, 960 }, { 800, 600 }, { 960, 720 },
        { 600, 450 }, { 480, 360 }, { 320, 240 }, { 1, 1 } };
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Image from_built = blank(width, height);
        Image from_jpeg = blank(width, height);
        form::software::decode_picture(picture, from_built.view());
        form::software::decode_picture(jpeg_only, from_jpeg.view());
        EXPECT_TRUE(from_built.pixels == from_jpeg.pixels);
    }
}

// The picture shown in pieces, as bands and dirty rectangles paint it, is the whole picture scaled
// at once: the filter reads across every piece's edges, so the pieces meet without seams. The
// pieces are cut at odd places, into a buffer wider than they are.
TEST(BuiltPicture, ShownInPiecesIsTheWholePictureScaled)
{
    PictureSource picture = form::software::source_of(viewer::picture());
    form::software::SourcePixels own = form::software::own_size_pixels(picture);
    ASSERT_TRUE(own.owned.pixels.empty()) << "the build's pixels are shown where they are";
    for (auto [width, height] : std::vector<std::pair<int, int>> { { 1280, 960 }, { 960, 720 }, { 480, 360 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Image whole = blank(width, height);
        form::software::decode_picture(picture, whole.view());
        const int stride = width + 13;
        std::vector<Pixel> pieces(static_cast<std::size_t>(stride) * height);
        // Bands of 37 rows, each cut in three at columns that move from band to band.
        for (int top = 0; top < height; top += 37) {
            int bottom = std::min(height, top + 37);
            int first = (top * 7) % (width / 2) + 1;
            int second = first + width / 3;
            for (auto [left, right] :
                std::vector<std::pair<int, int>> { { 0, first }, { first, second }, { second, width } }) {
                PixelView target { pieces.data() + static_cast<std::ptrdiff_t>(top) * stride + left, right - left,
                    bottom - top, stride };
                form::software::show_picture(own.pixels, width, height, { left, top }, target);
            }
        }
        EXPECT_TRUE(pixels_of({ pieces.data(), width, height, stride }) == whole.pixels);
    }
}

// Bytes that are not sound decoded pixels are not taken for them: the picture comes from the JPEG.
TEST(BuiltPicture, DamagedBytesLeaveThePictureToTheJpeg)
{
    PictureSource picture = form::software::source_of(viewer::picture());
    std::vector<std::uint8_t> good(picture.decoded.begin(), picture.decoded.end());
    constexpr std::endian other_order
        = std::endian::native == std::endian::big ? std::endian::little : std::endian::big;
    auto damaged = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases {
        { "empty", {} },
        { "header only", damaged([](auto& b) { b.resize(16); }) },
        { "another magic", damaged([](auto& b) { b[0] = 'Q'; }) },
        { "zero width", damaged([](auto& b) { b[4] = b[5] = b[6] = b[7] = 0; }) },
        { "a side too large", damaged([](auto& b) { b[11] = 0x40; }) },
        { "wider than its pixels", damaged([](auto& b) { b[4] = static_cast<std::uint8_t>(b[4] + 1); }) },
        { "cut short", damaged([](auto& b) { b.pop_back(); }) },
        { "one pixel too many", damaged([](auto& b) { b.insert(b.end(), 4, 0); }) },
        // As a build for a machine of the other byte order makes them.
        { "the other byte order", form::software::write_decoded(*form::software::read_decoded(good), other_order) },
    };
    Image expected = form::software::decode_jpeg(picture.jpeg);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Image shown = blank(expected.width, expected.height);
        form::software::decode_picture({ picture.jpeg, bytes }, shown.view());
        EXPECT_TRUE(shown.pixels == expected.pixels);
        EXPECT_FALSE(form::software::built_pixels({ picture.jpeg, bytes }, expected.width, expected.height));
    }
}

// The painter has the build's pixels of the program's picture, wherever its bytes lie, and of no
// other JPEG: one that differs from it is decoded.
TEST(BuiltPicture, BelongsToTheProgramsPictureAlone)
{
    std::span<const std::uint8_t> jpeg = viewer::picture_jpeg();
    std::span<const std::uint8_t> built = form::software::built_decoded(jpeg);
    ASSERT_TRUE(form::software::read_decoded(built));
    const std::vector<std::uint8_t> copy(jpeg.begin(), jpeg.end());
    auto changed = [&](auto change) {
        std::vector<std::uint8_t> bytes = copy;
        change(bytes);
        return bytes;
    };
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases {
        { "a copy", copy },
        { "empty", {} },
        { "one byte changed", changed([](auto& b) { b[b.size() / 2] ^= 1; }) },
        { "cut short", changed([](auto& b) { b.pop_back(); }) },
        { "one byte more", changed([](auto& b) { b.push_back(0); }) },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::span<const std::uint8_t> found = form::software::built_decoded(bytes);
        if (bytes == copy) {
            EXPECT_EQ(found.data(), built.data());
            EXPECT_EQ(found.size(), built.size());
        } else {
            EXPECT_TRUE(found.empty());
        }
    }
}

// Bytes the decoder cannot read throw the program's one kind of error, with the words the failure
// report ends the program with.
TEST(BuiltInJpeg, BytesTheDecoderCannotReadThrowTheDecodeError)
{
    std::span<const std::uint8_t> jpeg = viewer::picture_jpeg();
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases {
        { "empty", {} },
        { "not a JPEG", std::vector<std::uint8_t>(64, 0x5a) },
        { "cut in half", { jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2) } },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Image target = blank(640, 480);
        try {
            form::software::decode_jpeg(bytes, target.view());
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "the built-in picture cannot be decoded");
        }
    }
}

// A view inside a wider buffer is written as the rows it is.
TEST(DecodedPixels, KeepTheRowsOfAViewInsideAWiderBuffer)
{
    const int width = 7, height = 5, stride = 11;
    std::vector<Pixel> source(static_cast<std::size_t>(stride) * height);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<Pixel>(i * 2654435761u);
    PixelView view { source.data(), width, height, stride };
    std::vector<std::uint8_t> bytes = form::software::write_decoded(view);
    auto read = form::software::read_decoded(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, width);
    EXPECT_EQ(read->height, height);
    EXPECT_TRUE(pixels_of(*read) == pixels_of(view));
}

} // namespace

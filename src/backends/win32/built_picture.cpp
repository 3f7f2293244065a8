#include "backends/win32/built_picture.h"

#include "backends/win32/top_down_bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// Both built into the Windows backend (src/backends/CMakeLists.txt); the JPEG is the one the
// viewer shows, linked once.
extern "C" const std::uint8_t pagewise_picture[];
extern "C" const std::uint8_t pagewise_picture_end[];
extern "C" const std::uint8_t pagewise_picture_pixels[];
extern "C" const std::uint8_t pagewise_picture_pixels_end[];

namespace form::win32 {

namespace {

// The build's pixel file (backends/software/decoded_pixels.h): "PWPX", the width and the height
// as 32-bit little-endian numbers and a byte-order mark, then the rows, top first, as 0x00RRGGBB
// words, which is a top-down 32-bit DIB's own layout.
constexpr std::size_t header_size = 16;

std::uint32_t read_u32(const std::uint8_t* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value); // every Windows is little-endian
    return value;
}

} // namespace

BuiltPicture::BuiltPicture(std::span<const std::uint8_t> jpeg)
{
    std::span<const std::uint8_t> built { pagewise_picture, pagewise_picture_end };
    // The program hands over the picture where it is built in; a copy is compared.
    bool same = jpeg.size() == built.size()
        && (jpeg.data() == built.data() || std::equal(jpeg.begin(), jpeg.end(), built.begin()));
    std::span<const std::uint8_t> pixels { pagewise_picture_pixels, pagewise_picture_pixels_end };
    if (!same || pixels.size() < header_size || std::memcmp(pixels.data(), "PWPX", 4) != 0)
        throw std::runtime_error("the picture could not be decoded");
    auto width = static_cast<LONG>(read_u32(pixels.data() + 4));
    auto height = static_cast<LONG>(read_u32(pixels.data() + 8));
    if (pixels.size() - header_size != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::runtime_error("the picture could not be decoded");
    m_info = top_down_bitmap(width, height);
    m_rows = pixels.data() + header_size;
}

void BuiltPicture::draw(HDC dc, PixelRect dst, PixelRect clip) const
{
    int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    StretchDIBits(dc, dst.left, dst.top, dst.width(), dst.height(), 0, 0, m_info.bmiHeader.biWidth,
        -m_info.bmiHeader.biHeight, m_rows, &m_info, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, saved);
}

} // namespace form::win32

#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace form::software {

// How a screen stores one pixel: where its three channels lie, how many bits it has and in
// which byte order the bytes of an image go.
struct PixelFormat {
    std::uint32_t red_mask = 0xff0000;
    std::uint32_t green_mask = 0x00ff00;
    std::uint32_t blue_mask = 0x0000ff;
    int depth = 24;          // bits that carry the pixel
    int bits_per_pixel = 32; // 16, 24 or 32 in an image
    // The default is the back buffer's own layout: its words in this machine's byte order.
    bool most_significant_byte_first = std::endian::native == std::endian::big;

    // Each row of an image starts on a 32-bit boundary, as X servers pad their images.
    std::size_t row_bytes(int width) const
    {
        return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel) + 31) / 32 * 4;
    }
};

// Turns the back buffer's 0x00RRGGBB words into another pixel format. Each channel is rounded to
// the nearest level the format has: no dithering, so the same picture always gives the same
// pixels and text edges stay as sharp as the format allows; the picture's dark, grainy wood shows
// no banding at 5 bits. Bits of the depth that belong to no channel (the alpha of a 32-bit visual)
// are set, so that the pixel is opaque.
class PixelConverter {
public:
    explicit PixelConverter(const PixelFormat& format);

    // True when the back buffer's words already are this format: nothing to convert, no copy.
    bool is_identity() const { return m_identity; }
    const PixelFormat& format() const { return m_format; }
    std::uint32_t pixel(Pixel rgb) const
    {
        return m_red[(rgb >> 16) & 0xff] | m_green[(rgb >> 8) & 0xff] | m_blue[rgb & 0xff] | m_filler;
    }
    // Writes `area` of `from` into the image at `to`, whose rows are format().row_bytes(from.width)
    // apart and which has the same coordinates as `from`.
    void convert(const PixelView& from, PixelRect area, std::uint8_t* to) const;

private:
    PixelFormat m_format;
    bool m_identity = false;
    std::uint32_t m_filler = 0;
    std::array<std::uint32_t, 256> m_red {};
    std::array<std::uint32_t, 256> m_green {};
    std::array<std::uint32_t, 256> m_blue {};
};

} // namespace form::software

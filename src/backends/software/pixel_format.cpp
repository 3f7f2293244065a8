/*
 * Builds a lookup table for each colour channel when a converter is constructed, so that
 * converting a pixel takes table look-ups and no division. The constructor also settles which bits
 * outside the channels are set and whether the words can go out unchanged; convert then copies
 * rows or writes converted pixels byte by byte.
 */
#include "backends/software/pixel_format.h"

#include <bit>
#include <cstring>

namespace form::software {

namespace {

// The 256 levels of one 8-bit channel placed into a channel of the mask's width, each rounded
// to the nearest level of that width.
std::array<std::uint32_t, 256> channel_table(std::uint32_t mask)
{
    std::array<std::uint32_t, 256> table {};
    // countr_zero of 0 is 32, and shifting a 32-bit word by that is undefined.
    if (mask == 0)
        return table;
    int shift = std::countr_zero(mask);
    std::uint32_t levels = (mask >> shift); // all ones: the highest level
    // Adding 127 before dividing by 255 rounds to nearest: for mask 0xf800 (shift 11, 31 levels),
    // 128 gives 4095 / 255 = 16, stored as 0x8000.
    for (std::uint32_t v = 0; v < 256; ++v)
        table[v] = (((v * levels + 127) / 255) << shift) & mask;
    return table;
}

} // namespace

PixelConverter::PixelConverter(const PixelFormat& format)
    : m_format(format)
    , m_red(channel_table(format.red_mask))
    , m_green(channel_table(format.green_mask))
    , m_blue(channel_table(format.blue_mask))
{
    // Depth 32 is taken apart because 1u << 32 is undefined. With 8-bit channels in the low 24
    // bits it leaves a filler of 0xff000000, depth 24 leaves 0.
    std::uint32_t depth_bits = format.depth >= 32 ? 0xffffffffu : (1u << format.depth) - 1;
    m_filler = depth_bits & ~(format.red_mask | format.green_mask | format.blue_mask);
    // A filler other than 0 rules out the plain copy, which would leave those bits unset.
    m_identity = format.red_mask == 0xff0000 && format.green_mask == 0x00ff00 && format.blue_mask == 0x0000ff
        && format.bits_per_pixel == 32 && m_filler == 0
        && format.most_significant_byte_first == (std::endian::native == std::endian::big);
}

void PixelConverter::convert(const PixelView& from, PixelRect area, std::uint8_t* to) const
{
    area = intersect(area, PixelRect { 0, 0, from.width, from.height });
    const std::size_t stride = m_format.row_bytes(from.width);
    const int bytes = m_format.bits_per_pixel / 8;
    const bool msb = m_format.most_significant_byte_first;
    if (m_identity) {
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(to + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(area.left) * 4,
                from.row(y) + area.left, static_cast<std::size_t>(area.width()) * 4);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        const Pixel* in = from.row(y) + area.left;
        std::uint8_t* out = to + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(area.left) * bytes;
        for (int x = area.left; x < area.right; ++x, out += bytes) {
            std::uint32_t p = pixel(*in++);
            // b counts from the pixel's low byte: a 16-bit 0x8001 is stored as 01 80, or as 80 01
            // with the most significant byte first.
            for (int b = 0; b < bytes; ++b)
                out[msb ? bytes - 1 - b : b] = static_cast<std::uint8_t>(p >> (8 * b));
        }
    }
}

} // namespace form::software

/*
 * Turns icon file bytes into 32-bit pixels. It reads the header fields first, works out from them
 * where the palette, colour rows and mask rows lie, checks those ranges against the data, and only
 * then unpacks pixel by pixel. A check that fails ends the decode with an empty result.
 */
#include "backends/software/icon_image.h"

namespace form::software {

namespace {

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data)
        : m_data(data)
    {
    }
    bool has(std::size_t offset, std::size_t size) const
    {
        // Compared by subtraction because offset + size could wrap; the first test keeps the
        // subtraction from going below zero.
        return offset <= m_data.size() && size <= m_data.size() - offset;
    }
    // These little-endian reads do not test the range themselves, so has() must come first.
    std::uint32_t u16(std::size_t at) const { return m_data[at] | (m_data[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::uint8_t u8(std::size_t at) const { return m_data[at]; }

private:
    std::span<const std::uint8_t> m_data;
};

} // namespace

std::optional<Image> decode_icon(std::span<const std::uint8_t> ico)
{
    Reader r(ico);
    // 22 bytes hold the 6-byte header and one 16-byte directory entry; only that first entry is
    // followed, whatever the count.
    if (!r.has(0, 22) || r.u16(0) != 0 || r.u16(2) != 1 || r.u16(4) == 0)
        return std::nullopt;
    std::size_t offset = r.u32(18);
    if (!r.has(offset, 40))
        return std::nullopt;
    int width = static_cast<int>(r.u32(offset + 4));
    int height = static_cast<int>(r.u32(offset + 8)) / 2; // the XOR image and the AND mask
    int bits = static_cast<int>(r.u16(offset + 14));
    std::uint32_t colours = r.u32(offset + 32);
    if (width <= 0 || width > 256 || height <= 0 || height > 256)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return std::nullopt;
    // A count of zero stands for the full palette: 16 entries at 4 bits.
    if (bits <= 8 && colours == 0)
        colours = 1u << bits;
    std::size_t palette = offset + r.u32(offset);
    std::size_t palette_size = bits <= 8 ? colours * 4 : 0;
    // Rows are padded to whole 4-byte words: 17 pixels at 4 bits are 68 bits, so 12 bytes.
    std::size_t xor_stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::size_t and_stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::size_t xor_start = palette + palette_size;
    std::size_t and_start = xor_start + xor_stride * height;
    if (!r.has(palette, palette_size) || !r.has(xor_start, xor_stride * height + and_stride * height))
        return std::nullopt;

    Image image { width, height, std::vector<Pixel>(static_cast<std::size_t>(width) * height) };
    for (int y = 0; y < height; ++y) {
        std::size_t row = xor_start + xor_stride * (height - 1 - y); // rows are stored bottom-up
        std::size_t mask_row = and_start + and_stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            Pixel colour = 0;
            if (bits <= 8) {
                std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit 12, so
                // byte 1 shifted by 0, its low half.
                unsigned index = (r.u8(row + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= colours)
                    index = 0;
                colour = r.u32(palette + index * 4) & 0xffffff;
            } else if (bits == 24) {
                std::size_t at = row + static_cast<std::size_t>(x) * 3;
                colour = r.u8(at) | (r.u8(at + 1) << 8) | (r.u8(at + 2) << 16);
            } else {
                colour = r.u32(row + static_cast<std::size_t>(x) * 4);
            }
            bool transparent = (r.u8(mask_row + x / 8) >> (7 - x % 8)) & 1;
            // 32-bit pixels keep their stored top byte; the other depths have none, so 0xff is
            // set.
            if (bits == 32)
                image.pixels[static_cast<std::size_t>(y) * width + x] = transparent ? 0 : colour;
            else
                image.pixels[static_cast<std::size_t>(y) * width + x] = transparent ? 0 : (colour | 0xff000000u);
        }
    }
    return image;
}

} // namespace form::software

#include "backends/software/decoded_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace form::software {

namespace {

constexpr std::array<std::uint8_t, 4> magic { 'P', 'W', 'P', 'X' };
// The rows start 16 bytes in, aligned as the bytes are (the build aligns them to 16).
constexpr std::size_t header_size = 16;
// Written as a Pixel is: read as one, it is itself only in the byte order it was written in.
constexpr std::uint32_t byte_order_mark = 0x01020304;
constexpr std::size_t byte_order_at = 12;
// Far beyond any picture a window shows.
constexpr std::uint32_t largest_side = 1 << 14;

std::uint32_t read_u32(const std::uint8_t* bytes)
{
    return std::uint32_t { bytes[0] } | std::uint32_t { bytes[1] } << 8 | std::uint32_t { bytes[2] } << 16
        | std::uint32_t { bytes[3] } << 24;
}

void write_u32(std::vector<std::uint8_t>& out, std::uint32_t value, std::endian order = std::endian::little)
{
    for (int byte = 0; byte < 4; ++byte) {
        int shift = order == std::endian::little ? 8 * byte : 24 - 8 * byte;
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

std::optional<PixelView> read_decoded(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < header_size || !std::equal(magic.begin(), magic.end(), bytes.begin())
        || reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(Pixel) != 0)
        return std::nullopt;
    std::uint32_t mark;
    std::memcpy(&mark, bytes.data() + byte_order_at, sizeof mark);
    if (mark != byte_order_mark)
        return std::nullopt;
    std::uint32_t width = read_u32(bytes.data() + 4);
    std::uint32_t height = read_u32(bytes.data() + 8);
    if (width == 0 || height == 0 || width > largest_side || height > largest_side
        || bytes.size() - header_size != std::size_t { width } * height * sizeof(Pixel))
        return std::nullopt;
    // Read only, as the view's users treat a picture's decoded pixels: nothing writes them.
    auto* pixels = reinterpret_cast<Pixel*>(const_cast<std::uint8_t*>(bytes.data() + header_size));
    return PixelView { pixels, static_cast<int>(width), static_cast<int>(height), static_cast<int>(width) };
}

std::vector<std::uint8_t> write_decoded(PixelView pixels, std::endian order)
{
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    write_u32(out, static_cast<std::uint32_t>(pixels.width));
    write_u32(out, static_cast<std::uint32_t>(pixels.height));
    write_u32(out, byte_order_mark, order);
    out.reserve(header_size + static_cast<std::size_t>(pixels.width) * pixels.height * sizeof(Pixel));
    for (int y = 0; y < pixels.height; ++y) {
        for (const Pixel* p = pixels.row(y); p != pixels.row(y) + pixels.width; ++p)
            write_u32(out, *p, order);
    }
    return out;
}

} // namespace form::software

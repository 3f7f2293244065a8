/*
 * Stores pixels as a small header and one LZ4 block, and reads them back. pack and read_packed
 * agree on the header layout through magic and header_size, so a change to one needs the same
 * change in the other. Reading goes in two steps: read_packed checks the header and returns a view
 * of the block, then unpack expands that block into a target the caller has made at the size found
 * in the header.
 */
#include "form/software/packed_pixels.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace form::software {

namespace {

constexpr std::array<std::uint8_t, 4> magic { 'P', 'X', 'L', '4' };
constexpr std::size_t header_size = magic.size() + 8;
// Far beyond any picture a window shows, and small enough that the byte count fits LZ4's int.
constexpr std::uint32_t largest_side = 1 << 14;

// Put together byte by byte, so it works at any alignment and on either byte order: 00 05 00 00
// gives 0x500, which is 1280.
std::uint32_t read_u32(const std::uint8_t* bytes)
{
    return std::uint32_t { bytes[0] } | std::uint32_t { bytes[1] } << 8 | std::uint32_t { bytes[2] } << 16
        | std::uint32_t { bytes[3] } << 24;
}

void write_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// At the largest side both ways this is 2^14 * 2^14 * 4 = 2^30, which an int still holds.
int byte_count(int width, int height) { return width * height * static_cast<int>(sizeof(Pixel)); }

} // namespace

std::optional<PackedPixels> read_packed(std::span<const std::uint8_t> bytes)
{
    // The length is tested first, so the comparison and the two reads below stay inside the bytes.
    if (bytes.size() < header_size || !std::equal(magic.begin(), magic.end(), bytes.begin()))
        return std::nullopt;
    std::uint32_t width = read_u32(bytes.data() + magic.size());
    std::uint32_t height = read_u32(bytes.data() + magic.size() + 4);
    if (width == 0 || height == 0 || width > largest_side || height > largest_side
        || bytes.size() - header_size > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    // The block is a view, not a copy: the bytes passed in must outlive the result.
    return PackedPixels { static_cast<int>(width), static_cast<int>(height), bytes.subspan(header_size) };
}

bool unpack(const PackedPixels& packed, PixelView target)
{
    if (target.width != packed.width || target.height != packed.height || !target.data)
        return false;
    int size = byte_count(packed.width, packed.height);
    // Rows without gaps match the block's layout, so it unpacks in place. LZ4 returns a negative
    // number on bad data and a smaller count on a short block; both fail the comparison.
    if (target.stride == target.width)
        return LZ4_decompress_safe(reinterpret_cast<const char*>(packed.block.data()),
                   reinterpret_cast<char*>(target.data), static_cast<int>(packed.block.size()), size)
            == size;
    std::vector<Pixel> rows(static_cast<std::size_t>(packed.width) * packed.height);
    // This goes one level deep only, as the temporary rows have a stride equal to their width.
    if (!unpack(packed, { rows.data(), packed.width, packed.height, packed.width }))
        return false;
    for (int y = 0; y < packed.height; ++y)
        std::copy_n(rows.data() + static_cast<std::ptrdiff_t>(y) * packed.width, packed.width, target.row(y));
    return true;
}

std::vector<std::uint8_t> pack(PixelView pixels)
{
    std::vector<Pixel> rows;
    rows.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
    for (int y = 0; y < pixels.height; ++y)
        rows.insert(rows.end(), pixels.row(y), pixels.row(y) + pixels.width);
    int size = byte_count(pixels.width, pixels.height);
    std::vector<std::uint8_t> out(magic.begin(), magic.end());
    write_u32(out, static_cast<std::uint32_t>(pixels.width));
    write_u32(out, static_cast<std::uint32_t>(pixels.height));
    // Room for the worst case, where the pixels do not compress at all; cut to the real length
    // below.
    out.resize(header_size + static_cast<std::size_t>(LZ4_compressBound(size)));
    int packed = LZ4_compress_HC(reinterpret_cast<const char*>(rows.data()),
        reinterpret_cast<char*>(out.data() + header_size), size, LZ4_compressBound(size), LZ4HC_CLEVEL_MAX);
    if (packed <= 0)
        return {};
    out.resize(header_size + static_cast<std::size_t>(packed));
    return out;
}

} // namespace form::software

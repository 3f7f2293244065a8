/*
 * Turns 32-bit pixels into a PNG in memory and optionally saves it. The rows are first laid out as
 * raw bytes, then deflated in one go by zlib and wrapped in length-and-checksum chunks. Bad
 * dimensions and compression errors are thrown, while a failure to write the file is a false
 * return.
 */
#include "png_writer.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace tools {

namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // PNG stores numbers with the high byte first: 640 is written as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data)
{
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index because the inserts may move the vector's storage. With no data, as for
    // IEND, the checksum covers just the four type bytes.
    std::size_t type_at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    uLong crc = crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint32_t> pixels, PngAlpha alpha)
{
    // The loops below index by width and height alone, so the count must match exactly.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("encode_png: the pixels do not fill the image");

    const bool keep_alpha = alpha == PngAlpha::Keep;
    const std::size_t channels = keep_alpha ? 4 : 3;
    std::vector<std::uint8_t> raw;
    // Each row has one filter byte ahead of its samples: 2 x 2 pixels in RGB take 2 * (1 + 6) = 14
    // bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + width * channels));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter type None
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
            if (keep_alpha)
                raw.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }

    // Goes in as the buffer's capacity and comes back as the bytes used; without the resize
    // afterwards, unused filler would end up in IDAT.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("encode_png: zlib failed");
    packed.resize(packed_size);

    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                      // bits per sample
    header.push_back(keep_alpha ? 6 : 2);     // colour type: RGBA or RGB
    header.insert(header.end(), { 0, 0, 0 }); // deflate, adaptive filtering, no interlace

    static constexpr std::array<std::uint8_t, 8> signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    std::vector<std::uint8_t> png(signature.begin(), signature.end());
    // The format demands IHDR first and IEND last.
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", {});
    return png;
}

bool write_png(
    const std::filesystem::path& path, int width, int height, std::span<const std::uint32_t> pixels, PngAlpha alpha)
{
    std::vector<std::uint8_t> png = encode_png(width, height, pixels, alpha);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing before the test brings out errors still held in the buffer. A file that failed to
    // open ends here as false too.
    return static_cast<bool>(file.flush());
}

} // namespace tools

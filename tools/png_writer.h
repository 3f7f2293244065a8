#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace tools {

enum class PngAlpha {
    Opaque, // pixels are 0x00RRGGBB, written as RGB
    Keep,   // pixels are 0xAARRGGBB, written as RGBA
};

// A PNG of 8-bit samples, top row first, compressed with zlib and no filtering: the tools write
// screenshots and one icon, where smaller files are not worth a filter search.
std::vector<std::uint8_t> encode_png(int width, int height, std::span<const std::uint32_t> pixels, PngAlpha alpha);

// Returns false when the file cannot be written.
bool write_png(
    const std::filesystem::path& path, int width, int height, std::span<const std::uint32_t> pixels, PngAlpha alpha);

} // namespace tools

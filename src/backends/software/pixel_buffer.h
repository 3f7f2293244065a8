#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace form::software {

// Pixels are 0xAARRGGBB words in native byte order. The painter leaves the top byte 0: that is
// what a 24-bit TrueColor X server and a top-down 32-bit device-independent bitmap both take
// without conversion. An icon's pixels carry their opacity there, as window managers want it.
using Pixel = std::uint32_t;

struct PixelView {
    Pixel* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // pixels per row

    Pixel* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    PixelView view() { return { pixels.data(), width, height, width }; }
};

} // namespace form::software

#pragma once

#include "backends/software/pixel_buffer.h"

#include <cstddef>
#include <cstdint>

namespace form::software {

// A glyph's coverage laid over a pixel: each channel moves from its value d toward the text
// colour's s by alpha/255 of the way, rounded to the nearest level,
//     (d * (255 - alpha) + s * alpha + 127) / 255,
// which is d plus (s - d) * alpha / 255 rounded half away from zero. The division is a multiply
// and shifts, (x + 1 + (x >> 8)) >> 8, exact for every x up to 65535 and so for every channel
// here (at most 255 * 255 + 127), done for the three channels at once in 16-bit lanes of one
// 64-bit word. The top byte of the result is 0, as the painter leaves it.
inline Pixel blend_coverage(Pixel dst, Pixel colour, unsigned alpha)
{
    auto lanes = [](Pixel p) {
        auto v = static_cast<std::uint64_t>(p);
        return ((v & 0xff0000) << 16) | ((v & 0xff00) << 8) | (v & 0xff);
    };
    constexpr std::uint64_t lane_low_bytes = 0x0000'00ff'00ff'00ff;
    constexpr std::uint64_t rounding = 0x0000'007f'007f'007f;
    constexpr std::uint64_t one_per_lane = 0x0000'0001'0001'0001;
    std::uint64_t x = lanes(dst) * (255 - alpha) + lanes(colour) * alpha + rounding;
    std::uint64_t q = ((x + one_per_lane + ((x >> 8) & lane_low_bytes)) >> 8) & lane_low_bytes;
    return static_cast<Pixel>(((q >> 16) & 0xff0000) | ((q >> 8) & 0xff00) | (q & 0xff));
}

// A glyph's coverage, width by rows bytes (rows coverage_stride apart), laid over as many pixels
// of the target (rows target_stride pixels apart): the same blend, pixel for pixel, where the
// coverage is not 0; the other pixels are left as they are, their top byte too. Two pixels at a
// time in the compiler's generic vectors (16-bit lanes, which every target lowers to its own
// instructions or to plain ones), two pixels without coverage passed over at once: a third of
// the page turn's glyph pixels have none (bench/HISTORY.md, "Glyphs two pixels at a time").
void blend_coverage_rows(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour);

} // namespace form::software

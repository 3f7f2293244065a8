#include "backends/software/coverage_blend.h"

#include <cstring>

namespace form::software {

namespace {

// Two pixels as their eight bytes, and those bytes widened to 16-bit lanes, in which the blend
// of each channel fits (at most 255 * 255 + 127 + 255). Byte for byte, so that the order of a
// pixel's bytes in memory does not matter: the colour and the mask are laid out as pixels are.
using PixelPair = std::uint8_t __attribute__((vector_size(8)));
using ChannelPair = std::uint16_t __attribute__((vector_size(16)));
using CoveragePair = std::uint8_t __attribute__((vector_size(2)));

} // namespace

void blend_coverage_rows(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour)
{
    const Pixel pair[2] = { colour & 0xffffff, colour & 0xffffff };
    const Pixel low_bytes[2] = { 0xffffff, 0xffffff }; // the top byte of a blended pixel is 0
    PixelPair bytes;
    std::memcpy(&bytes, pair, sizeof bytes);
    const ChannelPair s = __builtin_convertvector(bytes, ChannelPair);
    std::memcpy(&bytes, low_bytes, sizeof bytes);
    const ChannelPair channels = __builtin_convertvector(bytes, ChannelPair);
    for (int y = 0; y < rows; ++y, target += target_stride, coverage += coverage_stride) {
        int x = 0;
        for (; x + 2 <= width; x += 2) {
            CoveragePair alpha;
            std::memcpy(&alpha, coverage + x, sizeof alpha);
            std::uint16_t any;
            std::memcpy(&any, &alpha, sizeof any);
            // A glyph's box is a third empty: two pixels without coverage are passed over.
            if (any == 0)
                continue;
            const ChannelPair a
                = __builtin_convertvector(__builtin_shufflevector(alpha, alpha, 0, 0, 0, 0, 1, 1, 1, 1), ChannelPair);
            PixelPair dst;
            std::memcpy(&dst, target + x, sizeof dst);
            const ChannelPair d = __builtin_convertvector(dst, ChannelPair);
            const ChannelPair v = d * (255 - a) + s * a + 127;
            const ChannelPair blended = ((v + 1 + (v >> 8)) >> 8) & channels;
            // A pixel without coverage stays as it is, its top byte too.
            dst = __builtin_convertvector(a == 0 ? d : blended, PixelPair);
            std::memcpy(target + x, &dst, sizeof dst);
        }
        if (x < width && coverage[x] != 0)
            target[x] = blend_coverage(target[x], colour, coverage[x]);
    }
}

} // namespace form::software

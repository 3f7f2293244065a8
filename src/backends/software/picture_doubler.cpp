#include "backends/software/picture_doubler.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace form::software {

namespace {

// Two pixels, a channel a lane: a lane holds the 16 times a channel that the sums reach.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));
using Wide = std::uint16_t __attribute__((vector_size(32)));
using Quad = std::uint8_t __attribute__((vector_size(16)));
constexpr int channels = 4;

// The source columns a row is made from at a time: their vertical sums fit in a few kilobytes of
// the stack.
constexpr int chunk = 256;

Lanes widen(const Pixel* two)
{
    Bytes bytes;
    std::memcpy(&bytes, two, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

Lanes lanes_at(const std::uint16_t* sums)
{
    Lanes lanes;
    std::memcpy(&lanes, sums, sizeof lanes);
    return lanes;
}

// A target pixel at x (in the doubled picture) lies a quarter of a source pixel from its nearest
// source pixel, towards the next one on its side: its sources are that one and the next.
int far_of(int x, int size) { return std::clamp(x & 1 ? (x >> 1) + 1 : (x >> 1) - 1, 0, size - 1); }

} // namespace

void double_picture(PixelView source, Point part, PixelView target)
{
    // Three times the near row's channels plus the far row's, of the chunk's columns and one on
    // either side (padded at the picture's edges).
    std::array<std::uint16_t, (chunk + 2) * channels> sums;
    for (int y = 0; y < target.height; ++y) {
        int row = part.y + y;
        const auto* near_row = reinterpret_cast<const std::uint8_t*>(source.row(row >> 1));
        const auto* far_row = reinterpret_cast<const std::uint8_t*>(source.row(far_of(row, source.height)));
        const int end = part.x + target.width;
        for (int first = part.x >> 1; 2 * first < end; first += chunk) {
            // Source columns first - 1 to last + 1, as sums[0] to sums[last - first + 2].
            const int last = std::min({ first + chunk, (end + 1) >> 1, source.width }) - 1;
            const int from = std::max(first - 1, 0);
            const int to = std::min(last + 1, source.width - 1);
            std::uint16_t* at = sums.data() + (from - (first - 1)) * channels;
            int column = from;
            for (; column + 2 <= to + 1; column += 2, at += 2 * channels) {
                Lanes sum = widen(reinterpret_cast<const Pixel*>(near_row) + column) * 3
                    + widen(reinterpret_cast<const Pixel*>(far_row) + column);
                std::memcpy(at, &sum, sizeof sum);
            }
            for (; column <= to; ++column, at += channels) {
                for (int c = 0; c < channels; ++c)
                    at[c] = static_cast<std::uint16_t>(3 * near_row[column * 4 + c] + far_row[column * 4 + c]);
            }
            // The edges repeat outwards.
            if (first == 0)
                std::copy_n(sums.data() + channels, channels, sums.data());
            if (last == source.width - 1)
                std::copy_n(
                    sums.data() + (last - first + 1) * channels, channels, sums.data() + (last - first + 2) * channels);

            // Target pixels 2 first to 2 last + 1, where the part has them.
            int x = std::max(part.x, 2 * first);
            const int stop = std::min(end, 2 * last + 2);
            auto* out = reinterpret_cast<std::uint8_t*>(target.row(y) + (x - part.x));
            auto one = [&] {
                const std::uint16_t* near = sums.data() + ((x >> 1) - first + 1) * channels;
                const std::uint16_t* far = near + (x & 1 ? channels : -channels);
                for (int c = 0; c < channels; ++c)
                    out[c] = static_cast<std::uint8_t>((3 * near[c] + far[c]) >> 4);
                ++x;
                out += channels;
            };
            if (x & 1)
                one();
            // Four target pixels at a time, from the sums of columns k - 1 to k + 2.
            for (; x + 4 <= stop; x += 4, out += 4 * channels) {
                const std::uint16_t* near = sums.data() + ((x >> 1) - first + 1) * channels;
                Lanes low = lanes_at(near - channels);  // columns k - 1 and k
                Lanes high = lanes_at(near + channels); // k + 1 and k + 2
                Lanes centres = __builtin_shufflevector(low, low, 4, 5, 6, 7, 4, 5, 6, 7);
                Lanes sides = __builtin_shufflevector(low, high, 0, 1, 2, 3, 8, 9, 10, 11);
                Lanes next_centres = __builtin_shufflevector(high, high, 0, 1, 2, 3, 0, 1, 2, 3);
                Lanes next_sides = __builtin_shufflevector(low, high, 4, 5, 6, 7, 12, 13, 14, 15);
                Wide four = __builtin_shufflevector((centres * 3 + sides) >> 4, (next_centres * 3 + next_sides) >> 4, 0,
                    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
                Quad pixels = __builtin_convertvector(four, Quad);
                std::memcpy(out, &pixels, sizeof pixels);
            }
            while (x < stop)
                one();
        }
    }
}

} // namespace form::software

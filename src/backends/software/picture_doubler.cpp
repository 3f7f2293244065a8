#include "backends/software/picture_doubler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace form::software {

namespace {

// Pixels a channel a lane, two to a vector: a lane holds the 16 times a channel that the sums
// reach.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Wide = std::uint16_t __attribute__((vector_size(32)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));
using Quad = std::uint8_t __attribute__((vector_size(16)));

Lanes widen(const Pixel* two)
{
    Bytes bytes;
    std::memcpy(&bytes, two, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

// The vertical sums of the two columns before the next four target pixels, of one target row or
// two, kept from the four before them.
struct Sums {
    Lanes upper;
    Lanes lower;
    int next = -1; // the target x they come before
    bool follows(int x) const { return x == next; }
};

// The target pixels 2k to 2k + 3 from the vertical sums (three times the near row's channels
// and once the far row's) of source columns k - 1 and k (low) and k + 1 and k + 2 (high): each
// is three times its own column's sum and once the neighbour's on its side, over 16.
void store_doubled(Lanes low, Lanes high, Pixel* out)
{
    Lanes centres = __builtin_shufflevector(low, low, 4, 5, 6, 7, 4, 5, 6, 7);
    Lanes sides = __builtin_shufflevector(low, high, 0, 1, 2, 3, 8, 9, 10, 11);
    Lanes next_centres = __builtin_shufflevector(high, high, 0, 1, 2, 3, 0, 1, 2, 3);
    Lanes next_sides = __builtin_shufflevector(low, high, 4, 5, 6, 7, 12, 13, 14, 15);
    Wide four = __builtin_shufflevector((centres * 3 + sides) >> 4, (next_centres * 3 + next_sides) >> 4, 0, 1, 2, 3, 4,
        5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    Quad pixels = __builtin_convertvector(four, Quad);
    std::memcpy(out, &pixels, sizeof pixels);
}

// A target pixel at x (in the doubled picture) lies a quarter of a source pixel from its nearest
// source pixel, towards the next one on its side: its sources are that one and the next.
int far_of(int x, int size) { return std::clamp(x & 1 ? (x >> 1) + 1 : (x >> 1) - 1, 0, size - 1); }

// One pixel as the filter makes it, channel by channel: at the edges, where the vectors would
// read beyond the picture.
Pixel doubled_pixel(const Pixel* near_row, const Pixel* far_row, int x, int width)
{
    int near = x >> 1;
    int far = far_of(x, width);
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto channel = [&](const Pixel* row, int column) { return (row[column] >> shift) & 0xff; };
        Pixel sum = 9 * channel(near_row, near) + 3 * channel(near_row, far) + 3 * channel(far_row, near)
            + channel(far_row, far);
        out |= (sum >> 4) << shift;
    }
    return out;
}

// The target pixels from x to end of one row, or of two rows at once: four at a time by
// four_at(x) where their source columns lie inside the picture, else one by one_at(x).
template<typename FourAt, typename OneAt> void double_row(int x, int end, int width, FourAt four_at, OneAt one_at)
{
    // Four from an even x, whose columns x / 2 - 1 to x / 2 + 2 all lie inside.
    const int first = std::min(end, std::max(2, (x + 1) & ~1));
    const int last = std::max(first, std::min(end, 2 * (width - 1)));
    for (; x < first; ++x)
        one_at(x);
    for (; x + 4 <= last; x += 4)
        four_at(x);
    for (; x < end; ++x)
        one_at(x);
}

} // namespace

void double_picture(PixelView source, Point part, PixelView target)
{
    const int end = part.x + target.width;
    for (int y = 0; y < target.height;) {
        const int row = part.y + y;
        Pixel* out = target.row(y);
        // Target rows 2j + 1 and 2j + 2 lie between source rows j and j + 1, each nearer one of
        // them: made together, they share their loads and the sum of the two rows.
        if (row & 1 && y + 1 < target.height && (row >> 1) + 1 < source.height) {
            const Pixel* upper = source.row(row >> 1);
            const Pixel* lower = source.row((row >> 1) + 1);
            Pixel* next_out = target.row(y + 1);
            double_row(
                part.x, end, source.width,
                [&, sums = Sums {}](int x) mutable {
                    int k = x >> 1;
                    // Columns k - 1 and k were the last four's k + 1 and k + 2.
                    if (!sums.follows(x)) {
                        Lanes a = widen(upper + k - 1);
                        Lanes b = widen(lower + k - 1);
                        sums.upper = a + b + (a << 1);
                        sums.lower = a + b + (b << 1);
                    }
                    Lanes a = widen(upper + k + 1);
                    Lanes b = widen(lower + k + 1);
                    Lanes upper_high = a + b + (a << 1);
                    Lanes lower_high = a + b + (b << 1);
                    store_doubled(sums.upper, upper_high, out + (x - part.x));
                    store_doubled(sums.lower, lower_high, next_out + (x - part.x));
                    sums = { upper_high, lower_high, x + 4 };
                },
                [&](int x) {
                    out[x - part.x] = doubled_pixel(upper, lower, x, source.width);
                    next_out[x - part.x] = doubled_pixel(lower, upper, x, source.width);
                });
            y += 2;
            continue;
        }
        const Pixel* near_row = source.row(row >> 1);
        const Pixel* far_row = source.row(far_of(row, source.height));
        double_row(
            part.x, end, source.width,
            [&, sums = Sums {}](int x) mutable {
                int k = x >> 1;
                if (!sums.follows(x))
                    sums.upper = widen(near_row + k - 1) * 3 + widen(far_row + k - 1);
                Lanes high = widen(near_row + k + 1) * 3 + widen(far_row + k + 1);
                store_doubled(sums.upper, high, out + (x - part.x));
                sums = { high, Lanes {}, x + 4 };
            },
            [&](int x) { out[x - part.x] = doubled_pixel(near_row, far_row, x, source.width); });
        ++y;
    }
}

} // namespace form::software

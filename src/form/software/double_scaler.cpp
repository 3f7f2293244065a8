#include "form/software/double_scaler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace form::software {

namespace {

// Eight 16-bit lanes: the four bytes (blue, green, red, unused) of two pixels, widened so that
// the sums of sixteen of them fit. The compiler turns the arithmetic on them into SIMD
// instructions (SSE2 on every x86-64), which is where the speed over pixman comes from.
using Lanes = std::uint16_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(8)));
constexpr std::size_t lanes_per_pixel = 4;

Lanes load(const std::uint16_t* at)
{
    Lanes v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Two target pixels from the eight sums in lanes, in sixteenths, cut to whole values as
// pixman's filter cuts them (so the picture is the same as pixman's, bit for bit).
void store(Pixel* at, Lanes sixteenths)
{
    Bytes bytes = __builtin_convertvector(sixteenths >> 4, Bytes);
    std::memcpy(at, &bytes, sizeof bytes);
}

// Row y of the source, clamped to the picture (the padded edge), widened to lanes.
void widen(PixelView source, int y, std::vector<std::uint16_t>& into)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source.row(std::clamp(y, 0, source.height - 1)));
    const std::size_t n = into.size();
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        Bytes eight;
        std::memcpy(&eight, bytes + k, sizeof eight);
        Lanes wide = __builtin_convertvector(eight, Lanes);
        std::memcpy(into.data() + k, &wide, sizeof wide);
    }
    std::copy(bytes + k, bytes + n, into.begin() + static_cast<std::ptrdiff_t>(k));
}

// One target row from the vertical sums of its source row (3 * near + far, in quarters), held
// with one padding pixel at each end: each source column x gives the target columns 2x (3/4 of
// it, 1/4 of its left neighbour) and 2x + 1 (3/4 of it, 1/4 of its right neighbour).
void horizontal(const std::vector<std::uint16_t>& padded, int width, Pixel* out)
{
    const std::uint16_t* sums = padded.data() + lanes_per_pixel;
    int x = 0;
    for (; x + 1 < width; x += 2) {
        const std::uint16_t* at = sums + static_cast<std::size_t>(x) * lanes_per_pixel;
        Lanes near = load(at) * 3;
        Lanes even = near + load(at - lanes_per_pixel); // target pixels 2x and 2x + 2
        Lanes odd = near + load(at + lanes_per_pixel);  // target pixels 2x + 1 and 2x + 3
        store(out + 2 * x, __builtin_shuffle(even, odd, Lanes { 0, 1, 2, 3, 8, 9, 10, 11 }));
        store(out + 2 * x + 2, __builtin_shuffle(even, odd, Lanes { 4, 5, 6, 7, 12, 13, 14, 15 }));
    }
    for (; x < width; ++x) { // an odd width's last column
        for (std::size_t c = 0; c < lanes_per_pixel; ++c) {
            std::size_t at = static_cast<std::size_t>(x) * lanes_per_pixel + c;
            unsigned near = 3u * sums[at];
            auto even = (near + sums[at - lanes_per_pixel]) >> 4;
            auto odd = (near + sums[at + lanes_per_pixel]) >> 4;
            reinterpret_cast<std::uint8_t*>(out + 2 * x)[c] = static_cast<std::uint8_t>(even);
            reinterpret_cast<std::uint8_t*>(out + 2 * x + 1)[c] = static_cast<std::uint8_t>(odd);
        }
    }
}

// near * 3 + far into the padded row, its edge pixels repeated into the padding.
void vertical(
    const std::vector<std::uint16_t>& near, const std::vector<std::uint16_t>& far, std::vector<std::uint16_t>& padded)
{
    const std::size_t n = near.size();
    std::uint16_t* sums = padded.data() + lanes_per_pixel;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        Lanes v = load(near.data() + k) * 3 + load(far.data() + k);
        std::memcpy(sums + k, &v, sizeof v);
    }
    for (; k < n; ++k)
        sums[k] = static_cast<std::uint16_t>(near[k] * 3 + far[k]);
    std::copy(sums, sums + lanes_per_pixel, padded.begin());
    std::copy(sums + n - lanes_per_pixel, sums + n, sums + n);
}

} // namespace

void scale_twice(PixelView source, PixelView target)
{
    if (source.width <= 0 || source.height <= 0)
        return;
    const std::size_t lanes = static_cast<std::size_t>(source.width) * lanes_per_pixel;
    std::vector<std::uint16_t> above(lanes), row(lanes), below(lanes), sums(lanes + 2 * lanes_per_pixel);
    widen(source, -1, above);
    widen(source, 0, row);
    for (int y = 0; y < source.height; ++y) {
        widen(source, y + 1, below);
        // Target row 2y lies a quarter of a source row above row y's centre, 2y + 1 a quarter below.
        vertical(row, above, sums);
        horizontal(sums, source.width, target.row(2 * y));
        vertical(row, below, sums);
        horizontal(sums, source.width, target.row(2 * y + 1));
        std::swap(above, row);
        std::swap(row, below);
    }
}

} // namespace form::software

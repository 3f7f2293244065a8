#include "backends/software/coverage_blend.h"

namespace form::software {

void blend_coverage_rows(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour)
{
    for (int y = 0; y < rows; ++y, target += target_stride, coverage += coverage_stride) {
        for (int x = 0; x < width; ++x) {
            if (coverage[x] != 0)
                target[x] = blend_coverage(target[x], colour, coverage[x]);
        }
    }
}

} // namespace form::software

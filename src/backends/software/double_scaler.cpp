/*
 * Doubles a picture by passing both views' rows and strides to twice_scale.
 */
#include "backends/software/double_scaler.h"

#include "backends/software/twice_filter.h"

#include <vector>

namespace form::software {

void scale_twice(PixelView source, PixelView target)
{
    // Sized from the source's width and allocated per call, so calls share no scratch.
    std::vector<std::uint16_t> scratch(twice_scratch_lanes(source.width));
    twice_scale(source.data, source.width, source.height, static_cast<std::size_t>(source.stride), target.data,
        static_cast<std::size_t>(target.stride), scratch.data());
}

} // namespace form::software

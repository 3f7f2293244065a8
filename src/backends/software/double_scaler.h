#pragma once

#include "backends/software/pixel_buffer.h"

namespace form::software {

// Scales source to exactly twice its width and height with the bilinear filter, edges padded:
// each target pixel weighs the four nearest source pixels by 9/16, 3/16, 3/16 and 1/16, as
// pixman's bilinear filter does at this scale, rounded to the nearest value. Twice the size is
// the picture at 192 dpi (a scale of 2), the one enlargement most screens need: done here it is
// faster than pixman's general filter and needs no library loaded (measured: bench/HISTORY.md,
// "The picture's scalers").
// target must be 2 * source.width by 2 * source.height.
void scale_twice(PixelView source, PixelView target);

} // namespace form::software

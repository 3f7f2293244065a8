#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

namespace form::software {

// The part of the picture enlarged to twice its width and height that starts at part and is as
// large as target, into target: each pixel is what pixman's bilinear filter with padded edges
// makes there (picture_scaler.h), computed with the weights that filter has at exactly twice the
// size, which are fixed (9, 3, 3 and 1 sixteenths of the four nearest source pixels). It is
// about twice as fast as pixman at that size, which a page turn at 192 dpi pays in every area
// it repaints, and needs no library.
void double_picture(PixelView source, Point part, PixelView target);

} // namespace form::software

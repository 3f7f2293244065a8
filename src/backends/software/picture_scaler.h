#pragma once

#include "backends/software/pixel_buffer.h"

namespace form::software {

// Scales the picture's decoded pixels to fill target with pixman's bilinear filter, and where
// pixman cannot be loaded by the nearest pixels.
void scale_picture(PixelView source, PixelView target);

} // namespace form::software

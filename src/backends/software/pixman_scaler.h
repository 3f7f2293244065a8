#pragma once

#include "backends/software/pixel_buffer.h"

namespace form::software {

// Scales source to fill target with pixman's SIMD bilinear filter. pixman is loaded the first
// time it is needed, above 96 dpi or between the decoder's own reduced sizes: at 96 dpi the
// program never maps it, which saves its loading and its resident memory (measured:
// bench/HISTORY.md, "The picture's scalers"). Returns false where pixman cannot be loaded.
bool scale_with_pixman(PixelView source, PixelView target);

} // namespace form::software

#pragma once

#include "backends/software/pixel_buffer.h"

namespace form::software {

// Scales the picture's decoded pixels to fill target with pixman's SIMD bilinear filter, edges
// padded. pixman is loaded the first time it is needed, at any density but 96 dpi: at 96 dpi the
// program never maps it, which saves its loading and its resident memory. The program cannot do
// without it (its packages depend on it): where it cannot be loaded, the loader's words end the
// program through the one failure report, as FreeType's do.
void scale_picture(PixelView source, PixelView target);

} // namespace form::software

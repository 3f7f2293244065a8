#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

namespace form::software {

// Scales the picture's decoded pixels to fill target with pixman's SIMD bilinear filter, edges
// padded. pixman is loaded the first time it is needed, at any density but 96 dpi: at 96 dpi the
// program never maps it, which saves its loading and its resident memory. The program cannot do
// without it (its packages depend on it): where it cannot be loaded, the loader's words end the
// program through the one failure report, as FreeType's do.
void scale_picture(PixelView source, PixelView target);

// The part of the picture scaled to width x height that starts at part and is as large as target,
// into target: the pixels are those of that part of the whole scaled picture, so a window painted
// in bands shows what one scaled whole does, and no scaled copy need be kept.
void scale_picture(PixelView source, int width, int height, Point part, PixelView target);

// Loads pixman ahead of the first scaling, where that can overlap something else.
void load_picture_scaler();

} // namespace form::software

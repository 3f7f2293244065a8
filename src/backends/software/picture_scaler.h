#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"

namespace form::software {

// Scales the picture's decoded pixels to fill target with pixman's SIMD bilinear filter, edges
// padded; to exactly twice the size, with the same pixels, by picture_doubler.h. pixman is loaded
// the first time it is needed, at 72 and 144 dpi: at 96 and 192 dpi the program never maps it,
// which saves its loading and its resident memory. The program cannot do
// without it (its packages depend on it): where it cannot be loaded, the loader's words end the
// program through the one failure report, as FreeType's do.
void scale_picture(PixelView source, PixelView target);

// The part of the picture scaled to width x height that starts at part and is as large as target,
// into target: the pixels are those of that part of the whole scaled picture, so a window painted
// in bands shows what one scaled whole does, and no scaled copy need be kept.
void scale_picture(PixelView source, int width, int height, Point part, PixelView target);

// Loads what scaling the picture to width x height will take (pixman, but for a copy or a
// doubling), ahead of the first scaling, where that can overlap something else.
void prepare_scaling(PixelView source, int width, int height);

} // namespace form::software

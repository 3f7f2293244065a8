#pragma once

#include "form/painter.h"
#include "form/software/pixel_buffer.h"

namespace form::software {

// The picture scaled to fill target, into target. Where the decoder would decode the JPEG at its
// full size (the target is not smaller than the picture, or only so little that the decoder's
// reductions by eighths would not fit), the pixels come from the build's decode instead, if the
// build made one: the same pixels in a quarter of the time. A target smaller than that is
// decoded reduced, as the decoder's own scaling is the better filter there; where the decoder's
// library cannot be loaded, the build's pixels are reduced by the picture scaler.
void decode_picture(const PictureBytes& picture, PixelView target);

} // namespace form::software

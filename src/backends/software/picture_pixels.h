#pragma once

#include "backends/posix/populated_pages.h"
#include "backends/software/pixel_buffer.h"
#include "form/painter.h"

#include <optional>

namespace form::software {

// The picture's pixels as the build decoded them, where that is at exactly this size: shown from
// there, nothing is decoded or copied at run time. Read only.
std::optional<PixelView> built_pixels(const PictureBytes& picture, int width, int height);

// The picture at the size it is shown, as it is shown from: the build's pixels where they have
// that size, else decoded once (decode_picture) into pages of its own.
struct ShownPicture {
    posix::PopulatedPages pages; // none where the pixels are the build's
    PixelView pixels;
};
ShownPicture picture_at_size(const PictureBytes& picture, int width, int height);

// The picture scaled to fill target, into target. Where the decoder would decode the JPEG at its
// full size (the target is not smaller than the picture, or only so little that the decoder's
// reductions by eighths would not fit), the pixels the build decoded are taken instead, if the
// build made them: the same pixels with no decoding. A target smaller than that is decoded
// reduced, as the decoder's own scaling is the better filter there; where the decoder's library
// cannot be loaded, the build's pixels are reduced by the picture scaler.
void decode_picture(const PictureBytes& picture, PixelView target);

} // namespace form::software

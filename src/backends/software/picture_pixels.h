#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/painter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace form::software {

// A picture as the software painter shows it: its JPEG and, where the build decoded that JPEG,
// the pixels it decodes to (decoded_pixels.h).
struct PictureSource {
    std::span<const std::uint8_t> jpeg;
    std::span<const std::uint8_t> decoded; // empty where the build made none
};

// The picture with the build's pixels of it, where it is the program's picture (built_picture.h).
PictureSource source_of(const PictureBytes& picture);

// The picture's pixels as the build decoded them, where that is at exactly this size: shown from
// there, nothing is decoded or copied at run time. Read only.
std::optional<PixelView> built_pixels(const PictureSource& picture, int width, int height);

// The picture at the size it is shown, as it is shown from: the build's pixels where they have
// that size, else made once (decode_picture) in memory of its own, which is not cleared first.
struct ShownPicture {
    std::unique_ptr<Pixel[]> owned; // none where the pixels are the build's
    PixelView pixels;
};
ShownPicture picture_at_size(const PictureSource& picture, int width, int height);

// The picture scaled to fill target, into target: from the pixels the build decoded where it made
// them, at their size as they are and at any other scaled by the picture scaler, so that the
// JPEG is not decoded at all; else from the JPEG, decoded at its own size (which gives the same
// pixels). Below the picture's own size the decoder's DCT scaling is the better filter, but it is
// slower than pixman from the build's pixels and no target asks for it (bench/HISTORY.md, "The
// picture's scalers").
void decode_picture(const PictureSource& picture, PixelView target);

} // namespace form::software

#pragma once

#include "backends/software/pixel_buffer.h"
#include "form/geometry.h"
#include "form/painter.h"

#include <cstdint>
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

// The picture at its own size, which it is shown from at every size: the build's pixels where
// it has them, else decoded from the JPEG once into memory of its own.
struct SourcePixels {
    Image owned; // empty where the pixels are the build's
    PixelView pixels;
};
SourcePixels own_size_pixels(const PictureSource& picture);

// The part of the picture shown at width x height that starts at part and is as large as target,
// into target, from its own-size pixels: copied where that is the size, else scaled part by part
// as it is painted (picture_scaler.h). Every process shows the build's pixels from the same
// pages of the program file, at every density, instead of keeping a scaled copy of its own.
void show_picture(PixelView own, int width, int height, Point part, PixelView target);

// The picture scaled to fill target, into target: from the pixels the build decoded where it made
// them, at their size as they are and at any other scaled by the picture scaler, so that the
// JPEG is not decoded at all; else from the JPEG, decoded at its own size (which gives the same
// pixels). Below the picture's own size the decoder's DCT scaling is the better filter, but it is
// slower than pixman from the build's pixels and no target asks for it (bench/HISTORY.md, "The
// picture's scalers").
void decode_picture(const PictureSource& picture, PixelView target);

} // namespace form::software

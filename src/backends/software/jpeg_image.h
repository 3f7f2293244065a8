#pragma once

#include "backends/software/pixel_buffer.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace form::software {

class DecodeError : public std::runtime_error {
public:
    DecodeError()
        : std::runtime_error("the built-in picture cannot be decoded")
    {
    }
};

// Decodes a baseline or progressive JPEG into target, scaled to fill it: at the picture's own size
// straight into it, so there is no second copy of it, else decoded at that size and scaled by
// backends/software/picture_scaler.h, as the pixels the build decoded are. Throws DecodeError on
// data it cannot read. The decoder's library is loaded the first time a JPEG is decoded; where it
// cannot be, the loader's words end the program through the one failure report.
void decode_jpeg(std::span<const std::uint8_t> encoded, PixelView target);

// The picture at its own size.
Image decode_jpeg(std::span<const std::uint8_t> encoded);

} // namespace form::software

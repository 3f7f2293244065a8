#pragma once

#include "form/software/pixel_buffer.h"

#include <cstdint>
#include <exception>
#include <span>

namespace form::software {

class DecodeError : public std::exception {
public:
    const char* what() const noexcept override { return "the built-in picture cannot be decoded"; }
};

// Decodes a baseline or progressive JPEG. Throws DecodeError on data it cannot read.
Image decode_jpeg(std::span<const std::uint8_t> encoded);

// Scales with bilinear filtering; used only when the screen is not at the picture's own density.
Image scale_image(const Image& source, int width, int height);

} // namespace form::software

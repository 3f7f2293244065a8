#pragma once

#include "backends/software/pixel_buffer.h"

#include <cstdint>
#include <optional>
#include <span>

namespace form::software {

// Reads the first image of a Windows icon file (1, 4 or 8 bits per pixel with a palette, or
// 24/32 bits, with its AND mask) top row first, each pixel opaque (alpha 0xff) or, where the
// mask says so, fully transparent (0). Returns nothing for data
// it does not understand, so a bad icon costs the window its icon and nothing else.
std::optional<Image> decode_icon(std::span<const std::uint8_t> ico);

} // namespace form::software

#pragma once

#include <cstdint>
#include <span>

// The program's picture as the build decoded it (tools/bake_picture.cpp), built into the software
// painter beside the JPEG it comes from: a start at the picture's own size shows these pixels
// straight from the program's read-only data. The runtime hands a backend only the JPEG, so the
// painter finds its pixels here.
namespace form::software {

// The decoded pixels (decoded_pixels.h) of this JPEG where it is the program's picture, else
// none: any other JPEG is decoded.
std::span<const std::uint8_t> built_decoded(std::span<const std::uint8_t> jpeg);

} // namespace form::software

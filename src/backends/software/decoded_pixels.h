#pragma once

#include "backends/software/pixel_buffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A picture's pixels as the program's decoder makes them from its JPEG, decoded at build time
// (tools/bake_picture.cpp) so that a start shows them straight from the program's read-only data
// instead of decoding: "PWPX", the width and the height as 32-bit little-endian numbers, four
// bytes unused, then the rows, top first, as Pixel words in the build machine's byte order.
//
// Decoding the JPEG at start was a large part of the first frame, and pixels unpacked from a
// compressed block still cost the unpacking and the clearing and filling of fresh memory. Taken
// as they are, they cost nothing at start and are pages of the program file, which the system
// can drop and read again, rather than memory of the process's own. The price is a program file
// larger by the picture's pixels (the package compresses them). The figures are in
// bench/HISTORY.md ("The picture, decoded at build time").
namespace form::software {

// The pixels these bytes hold, or nothing where they are not in that form. The view is read
// only: the pixels stay in the bytes.
std::optional<PixelView> read_decoded(std::span<const std::uint8_t> bytes);

// The bytes read_decoded takes.
std::vector<std::uint8_t> write_decoded(PixelView pixels);

} // namespace form::software

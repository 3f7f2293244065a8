#pragma once

#include "backends/software/pixel_buffer.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A picture's pixels as the program's decoder makes them from its JPEG, decoded at build time
// (tools/bake_picture.cpp) so that a start shows them straight from the program's read-only data
// instead of decoding: "PWPX", the width and the height as 32-bit little-endian numbers, the
// number 0x01020304 in the byte order of the rows, then the rows, top first, as Pixel words in the
// byte order of the machine the program is for, which a cross-build's may not share.
//
// Decoding the JPEG at start was a large part of the first frame, and pixels unpacked from a
// compressed block still cost the unpacking and the clearing and filling of fresh memory. Taken
// as they are, they cost nothing at start and are pages of the program file, which the system
// can drop and read again, rather than memory of the process's own. The price is a program file
// larger by the picture's pixels (the package compresses them). The figures are in
// bench/HISTORY.md ("The picture, decoded at build time").
namespace form::software {

// The pixels these bytes hold, or nothing where they are not in that form or not in this
// machine's byte order. The view is read only: the pixels stay in the bytes.
std::optional<PixelView> read_decoded(std::span<const std::uint8_t> bytes);

// The bytes read_decoded takes on a machine of that byte order.
std::vector<std::uint8_t> write_decoded(PixelView pixels, std::endian order = std::endian::native);

} // namespace form::software

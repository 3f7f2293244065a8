#pragma once

#include "form/software/pixel_buffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Pixels packed at build time so that a start unpacks them instead of decoding them: the
// program's picture as its decoder makes it from the JPEG (tools/bake_picture.cpp). The bytes are
// "PXL4", the width and the height as 32-bit little-endian numbers, then the rows, top first,
// as one LZ4 block. On the built-in picture unpacking takes about a quarter of the decoder's
// time (bench/RESULTS.md) for four times the JPEG's bytes.
namespace form::software {

struct PackedPixels {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> block;
};

// The packed pixels these bytes hold, or nothing where they are not in that form.
std::optional<PackedPixels> read_packed(std::span<const std::uint8_t> bytes);

// Unpacks into target, which has the packed size; false, with target's contents undefined, where
// the block does not unpack to exactly that many pixels.
bool unpack(const PackedPixels& packed, PixelView target);

// The bytes read_packed takes, packed as tightly as the format allows; empty where the pixels
// cannot be packed.
std::vector<std::uint8_t> pack(PixelView pixels);

} // namespace form::software

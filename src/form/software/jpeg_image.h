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

// Decodes a baseline or progressive JPEG straight into target, scaled to fill it: the pixels
// the picture is shown from, so there is no second copy of it. Throws DecodeError on data it
// cannot read.
//
// Measured on the built-in picture against a Lanczos reference (bench/scaler_quality): to
// reduce, the decoder's own DCT scaling (n/8 of the size) is as fast as decoding at 1:1 and
// 4 to 6 dB better than bilinear filtering; to enlarge it is 2.3 dB better but twice as slow
// as pixman's SIMD bilinear filter, because the decoder's enlarging transforms have no SIMD
// code. So the decoder reduces, pixman enlarges and brings an n/8 size to the exact one; to
// exactly twice the size (192 dpi) the same bilinear filter is applied by a scaler of its own,
// about twice as fast as pixman's and without loading it (form/software/double_scaler.h).
void decode_jpeg(std::span<const std::uint8_t> encoded, PixelView target);

// The picture at its own size.
Image decode_jpeg(std::span<const std::uint8_t> encoded);

} // namespace form::software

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

// Decodes a baseline or progressive JPEG straight into target, scaled to fill it: the pixels
// the picture is shown from, so there is no second copy of it. Throws DecodeError on data it
// cannot read. The decoder's library is loaded the first time a JPEG is decoded; where it cannot
// be, the loader's words end the program through the one failure report.
//
// Measured on the built-in picture against a Lanczos reference (bench/scaler_quality; the
// figures are in bench/HISTORY.md, "The picture's scalers"): to reduce, the decoder's own DCT
// scaling (n/8 of the size) is as fast as decoding at 1:1 and closer to the reference than
// bilinear filtering; to enlarge it is a little closer but much slower than pixman's SIMD
// bilinear filter, because the decoder's enlarging transforms have no SIMD code. So the decoder
// reduces, and the full size is enlarged by backends/software/picture_scaler.h.
void decode_jpeg(std::span<const std::uint8_t> encoded, PixelView target);

// The picture at its own size.
Image decode_jpeg(std::span<const std::uint8_t> encoded);

// Whether the decoder's library can be loaded; where it cannot, one line on stderr says that the
// picture is reduced from the pixels the build decoded instead (backends/software/picture_pixels.h).
bool jpeg_decoder_available();

// Whether decode_jpeg fills a target of this size from the picture decoded at its full size
// (width x height), rather than from one of the decoder's reductions.
bool decodes_at_full_size(int width, int height, PixelView target);

} // namespace form::software

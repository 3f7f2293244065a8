/*
 * Supplies a picture's pixels, taking those decoded at build time when they can be read and
 * decoding the JPEG otherwise. A caller either holds an own-size view and paints parts from it, or
 * fills a whole target in one call.
 */
#include "backends/software/picture_pixels.h"

#include "backends/software/built_picture.h"
#include "backends/software/decoded_pixels.h"
#include "backends/software/jpeg_image.h"
#include "backends/software/picture_scaler.h"

#include <algorithm>

namespace form::software {

PictureSource source_of(const PictureBytes& picture) { return { picture.jpeg, built_decoded(picture.jpeg) }; }

std::optional<PixelView> built_pixels(const PictureSource& picture, int width, int height)
{
    auto decoded = read_decoded(picture.decoded);
    if (!decoded || decoded->width != width || decoded->height != height)
        return std::nullopt;
    return decoded;
}

SourcePixels own_size_pixels(const PictureSource& picture)
{
    if (auto built = read_decoded(picture.decoded))
        return { {}, *built };
    SourcePixels own { decode_jpeg(picture.jpeg), {} };
    // The view points into owned, so a copy of the result would still view the original's pixels.
    own.pixels = own.owned.view();
    return own;
}

void show_picture(PixelView own, int width, int height, Point part, PixelView target)
{
    // The size is the whole picture's as shown, and part is measured in it; the copy below does
    // not clamp, so part plus target must lie inside.
    if (own.width != width || own.height != height) {
        scale_picture(own, width, height, part, target);
        return;
    }
    for (int y = 0; y < target.height; ++y)
        std::copy_n(own.row(part.y + y) + part.x, target.width, target.row(y));
}

void decode_picture(const PictureSource& picture, PixelView target)
{
    // Returning before any decoding means an empty target never raises DecodeError.
    if (target.width <= 0 || target.height <= 0)
        return;
    // Bytes that are not sound decoded pixels cannot come from a sound build; the JPEG is there.
    if (auto decoded = read_decoded(picture.decoded)) {
        if (target.width == decoded->width && target.height == decoded->height) {
            for (int y = 0; y < target.height; ++y)
                std::copy_n(decoded->row(y), target.width, target.row(y));
        } else {
            scale_picture(*decoded, target);
        }
        return;
    }
    decode_jpeg(picture.jpeg, target);
}

} // namespace form::software

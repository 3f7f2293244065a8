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

ShownPicture picture_at_size(const PictureSource& picture, int width, int height)
{
    if (auto built = built_pixels(picture, width, height))
        return { {}, *built };
    // Every pixel is written: the memory needs no clearing first.
    ShownPicture shown { std::unique_ptr<Pixel[]>(new Pixel[static_cast<std::size_t>(width) * height]), {} };
    shown.pixels = { shown.owned.get(), width, height, width };
    decode_picture(picture, shown.pixels);
    return shown;
}

void decode_picture(const PictureSource& picture, PixelView target)
{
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

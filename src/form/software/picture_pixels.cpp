#include "form/software/picture_pixels.h"

#include "form/posix/populated_pages.h"
#include "form/software/jpeg_image.h"
#include "form/software/packed_pixels.h"
#include "form/software/picture_scaler.h"

namespace form::software {

namespace {

bool unpack_scaled(const PackedPixels& packed, PixelView target)
{
    if (target.width == packed.width && target.height == packed.height)
        return unpack(packed, target);
    posix::PopulatedPages pages(static_cast<std::size_t>(packed.width) * packed.height * sizeof(Pixel));
    PixelView full { static_cast<Pixel*>(pages.data()), packed.width, packed.height, packed.width };
    if (!unpack(packed, full))
        return false;
    scale_picture(full, target);
    return true;
}

} // namespace

void decode_picture(const PictureBytes& picture, PixelView target)
{
    if (target.width <= 0 || target.height <= 0)
        return;
    if (auto packed = read_packed(picture.decoded)) {
        // Below the full size the decoder's own reduction is the better filter, where it is there.
        bool reduce = !decodes_at_full_size(packed->width, packed->height, target) && jpeg_decoder_available();
        // Damaged packed pixels cannot come from a sound build; the JPEG is there all the same.
        if (!reduce && unpack_scaled(*packed, target))
            return;
    }
    decode_jpeg(picture.jpeg, target);
}

} // namespace form::software

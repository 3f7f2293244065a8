#include "backends/software/pixman_scaler.h"

#include <pixman.h>

#include "backends/posix/system_library.h"

namespace form::software {

namespace {

// clang-format off
#define PAGEWISE_PIXMAN_FUNCTIONS(X)                                                                \
    X(pixman_image_create_bits) X(pixman_image_unref) X(pixman_transform_init_scale)                \
    X(pixman_image_set_transform) X(pixman_image_set_filter) X(pixman_image_set_repeat)             \
    X(pixman_image_composite32)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(Pixman, "libpixman-1.so.0", PAGEWISE_PIXMAN_FUNCTIONS);

} // namespace

bool scale_with_pixman(PixelView source, PixelView target)
{
    const Pixman* pixman = posix::optional_library<Pixman>("the picture is scaled by its nearest pixels");
    if (!pixman)
        return false;
    pixman_image_t* src = pixman->pixman_image_create_bits(
        PIXMAN_x8r8g8b8, source.width, source.height, source.data, source.stride * 4);
    pixman_image_t* dst = pixman->pixman_image_create_bits(
        PIXMAN_x8r8g8b8, target.width, target.height, target.data, target.stride * 4);
    if (!src || !dst) {
        if (src)
            pixman->pixman_image_unref(src);
        if (dst)
            pixman->pixman_image_unref(dst);
        return false;
    }
    pixman_transform_t transform;
    pixman->pixman_transform_init_scale(&transform, pixman_int_to_fixed(source.width) / target.width,
        pixman_int_to_fixed(source.height) / target.height);
    pixman->pixman_image_set_transform(src, &transform);
    pixman->pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The edges repeat outwards, so the border pixels are not blended with black.
    pixman->pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman->pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, target.width, target.height);
    pixman->pixman_image_unref(src);
    pixman->pixman_image_unref(dst);
    return true;
}

} // namespace form::software

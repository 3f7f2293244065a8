/*
 * Stretches or shrinks a whole picture into a target buffer through pixman, wrapping both buffers
 * as pixman images for the length of one call. A false result means that nothing was drawn and the
 * caller has to fill the target by other means.
 */
#include "backends/software/pixman_scaler.h"

#include <pixman.h>

#include "backends/posix/system_library.h"

namespace form::software {

namespace {

// clang-format off
#define PAGEWISE_PIXMAN_SYMBOLS(SYMBOL, OPTIONAL)                                                   \
    SYMBOL(pixman_image_create_bits) SYMBOL(pixman_image_unref)                                     \
    SYMBOL(pixman_transform_init_scale) SYMBOL(pixman_image_set_transform)                          \
    SYMBOL(pixman_image_set_filter) SYMBOL(pixman_image_set_repeat)                                 \
    SYMBOL(pixman_image_composite32)
// clang-format on

PAGEWISE_SYSTEM_LIBRARY(Pixman, "libpixman-1.so.0", PAGEWISE_PIXMAN_SYMBOLS);

} // namespace

bool scale_with_pixman(PixelView source, PixelView target)
{
    if (!posix::load_optional<Pixman>("the picture is scaled by its nearest pixels"))
        return false;
    pixman_image_t* src
        = pixman_image_create_bits(PIXMAN_x8r8g8b8, source.width, source.height, source.data, source.stride * 4);
    pixman_image_t* dst
        = pixman_image_create_bits(PIXMAN_x8r8g8b8, target.width, target.height, target.data, target.stride * 4);
    // Either image may have been created without the other, so the one that exists is released
    // before giving up.
    if (!src || !dst) {
        if (src)
            pixman_image_unref(src);
        if (dst)
            pixman_image_unref(dst);
        return false;
    }
    pixman_transform_t transform;
    // The transform leads from target to source, hence source size over target size, in 16.16
    // fixed point: 300 pixels shown in 400 give 300 * 65536 / 400 = 49152, a step of 0.75. The
    // target's sides are divisors and must not be 0.
    pixman_transform_init_scale(&transform, pixman_int_to_fixed(source.width) / target.width,
        pixman_int_to_fixed(source.height) / target.height);
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The edges repeat outwards, so the border pixels are not blended with black.
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, target.width, target.height);
    // The images only borrow the callers' pixels, so this frees pixman's headers and leaves both
    // buffers in place.
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return true;
}

} // namespace form::software

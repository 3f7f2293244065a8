#include "backends/software/picture_scaler.h"

#include <pixman.h>

#include "backends/posix/system_library.h"
#include "backends/software/picture_doubler.h"

#include <new>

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

// An image over pixels the caller keeps.
struct PixmanImage {
    pixman_image_t* image;
    explicit PixmanImage(PixelView pixels)
        : image(pixman_image_create_bits(PIXMAN_x8r8g8b8, pixels.width, pixels.height, pixels.data, pixels.stride * 4))
    {
        // Over memory of its own, pixman fails only where it cannot allocate its small header.
        if (!image)
            throw std::bad_alloc();
    }
    ~PixmanImage() { pixman_image_unref(image); }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
};

} // namespace

namespace {

bool doubles(PixelView source, int width, int height)
{
    return width == 2 * source.width && height == 2 * source.height;
}

} // namespace

void prepare_scaling(PixelView source, int width, int height)
{
    if ((width != source.width || height != source.height) && !doubles(source, width, height))
        posix::load_required<Pixman>();
}

void scale_picture(PixelView source, PixelView target)
{
    scale_picture(source, target.width, target.height, {}, target);
}

void scale_picture(PixelView source, int width, int height, Point part, PixelView target)
{
    if (doubles(source, width, height)) {
        double_picture(source, part, target);
        return;
    }
    posix::load_required<Pixman>();
    PixmanImage src(source);
    PixmanImage dst(target);
    pixman_transform_t transform;
    pixman_transform_init_scale(
        &transform, pixman_int_to_fixed(source.width) / width, pixman_int_to_fixed(source.height) / height);
    pixman_image_set_transform(src.image, &transform);
    pixman_image_set_filter(src.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The edges repeat outwards, so the border pixels are not blended with black.
    pixman_image_set_repeat(src.image, PIXMAN_REPEAT_PAD);
    // Each target pixel is sampled where the same pixel of the whole enlargement is: pixman maps
    // the pixel's centre, offset by the part's place, through the transform, and the filter reads
    // the whole source around it, so a part's edges are no seams.
    pixman_image_composite32(
        PIXMAN_OP_SRC, src.image, nullptr, dst.image, part.x, part.y, 0, 0, 0, 0, target.width, target.height);
}

} // namespace form::software

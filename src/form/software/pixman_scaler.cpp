/*
 * Scales one pixel view to fill another with pixman's bilinear filter, through function pointers
 * fetched at run time rather than a linked library. The first call to scale_with_pixman loads
 * them, and the outcome, success or failure, holds for the rest of the run. When it returns false
 * no pixel of the target has been written, so decode_jpeg can fall back to its nearest-pixel loop.
 */
#include "form/software/pixman_scaler.h"

#include <pixman.h>

#include <dlfcn.h>

namespace form::software {

namespace {

struct Pixman {
    decltype(&pixman_image_create_bits) create_bits = nullptr;
    decltype(&pixman_image_unref) unref = nullptr;
    decltype(&pixman_transform_init_scale) init_scale = nullptr;
    decltype(&pixman_image_set_transform) set_transform = nullptr;
    decltype(&pixman_image_set_filter) set_filter = nullptr;
    decltype(&pixman_image_set_repeat) set_repeat = nullptr;
    decltype(&pixman_image_composite32) composite32 = nullptr;
    bool loaded = false;

    Pixman()
    {
        // Never closed: the library stays for the rest of the run, as a linked one would.
        void* library = dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        auto symbol = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        // The chain stops at the first missing symbol and leaves the later pointers null, so they
        // may be called only when loaded is true.
        loaded = symbol(create_bits, "pixman_image_create_bits") && symbol(unref, "pixman_image_unref")
            && symbol(init_scale, "pixman_transform_init_scale") && symbol(set_transform, "pixman_image_set_transform")
            && symbol(set_filter, "pixman_image_set_filter") && symbol(set_repeat, "pixman_image_set_repeat")
            && symbol(composite32, "pixman_image_composite32");
    }
};

} // namespace

bool scale_with_pixman(PixelView source, PixelView target)
{
    static const Pixman pixman;
    if (!pixman.loaded)
        return false;
    // Both images wrap the callers' memory, and unref frees just the wrappers. Strides are counted
    // in pixels here but in bytes by pixman, hence the factor 4.
    pixman_image_t* src
        = pixman.create_bits(PIXMAN_x8r8g8b8, source.width, source.height, source.data, source.stride * 4);
    pixman_image_t* dst
        = pixman.create_bits(PIXMAN_x8r8g8b8, target.width, target.height, target.data, target.stride * 4);
    if (!src || !dst) {
        if (src)
            pixman.unref(src);
        if (dst)
            pixman.unref(dst);
        return false;
    }
    pixman_transform_t transform;
    // The transform maps target positions back to source ones, so the factor is source over target
    // in 16.16 fixed point: 300 pixels shown at 400 give 19660800 / 400 = 49152, or 0.75. The
    // target's sides must not be zero.
    pixman.init_scale(&transform, pixman_int_to_fixed(source.width) / target.width,
        pixman_int_to_fixed(source.height) / target.height);
    pixman.set_transform(src, &transform);
    pixman.set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // The edges repeat outwards, so the border pixels are not blended with black.
    pixman.set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman.composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, target.width, target.height);
    pixman.unref(src);
    pixman.unref(dst);
    return true;
}

} // namespace form::software

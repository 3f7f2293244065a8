/*
 * Turns a JPEG linked into the binary into 32-bit pixels in a buffer the caller owns. The argument
 * parser settles the window and picture sizes first, reading the JPEG header when no picture size
 * is given, so that the caller can allocate before it decodes. Decoding reads the header again and
 * then either decompresses straight into the caller's buffer or goes through a temporary one that
 * pixman enlarges. No state is kept between calls: each opens and destroys its own decoder handle.
 */
#include "floor_picture.h"

#include <pixman.h>
#include <turbojpeg.h>

#include <dlfcn.h>
#include <stdlib.h>

/* The program's JPEG, built in the same way as the program's (bench/CMakeLists.txt). */
extern const unsigned char floor_picture_jpeg[];
extern const unsigned char floor_picture_jpeg_end[];

/* The end symbol marks the address just past the last byte, so the difference is the length. */
static unsigned long jpeg_size(void) { return (unsigned long)(floor_picture_jpeg_end - floor_picture_jpeg); }

int floor_picture_size(int* width, int* height)
{
    tjhandle handle = tjInitDecompress();
    int subsampling, colorspace;
    /* Without a handle the || stops before the header call, and width and height stay unwritten.
       Either failure gives 1. */
    int status = !handle
        || tjDecompressHeader3(handle, floor_picture_jpeg, jpeg_size(), width, height, &subsampling, &colorspace);
    if (handle)
        tjDestroy(handle);
    return status;
}

int floor_picture_arguments(int argc, char** argv, int* width, int* height, int* picture_width, int* picture_height)
{
    *width = argc > 2 ? atoi(argv[1]) : 639;
    *height = argc > 2 ? atoi(argv[2]) : 478;
    /* A picture width without a height (argc 4) is ignored, and the JPEG's own size is used. */
    if (argc > 4) {
        *picture_width = atoi(argv[3]);
        *picture_height = atoi(argv[4]);
    } else if (floor_picture_size(picture_width, picture_height) != 0) {
        return 1;
    }
    const int sides[] = { *width, *height, *picture_width, *picture_height };
    for (int i = 0; i < 4; ++i) {
        /* atoi gives 0 for text that is not a number, so such an argument is refused here too. */
        if (sides[i] <= 0 || sides[i] > 8192)
            return 2;
    }
    return 0;
}

/* The call the program makes: BGRX words, the accurate DCT. */
static int decode(tjhandle handle, uint32_t* pixels, int width, int height, int stride)
{
    /* The decoder takes its row pitch in bytes, hence stride * 4. */
    return tjDecompress2(handle, floor_picture_jpeg, jpeg_size(), (unsigned char*)pixels, width, stride * 4, height,
        TJPF_BGRX, TJFLAG_ACCURATEDCT);
}

/* pixman as the program has it: loaded only to enlarge, so that at the picture's own size the
 * floor maps no more libraries than the program does. */
struct pixman {
    pixman_image_t* (*create_bits)(pixman_format_code_t, int, int, uint32_t*, int);
    pixman_bool_t (*unref)(pixman_image_t*);
    void (*init_scale)(struct pixman_transform*, pixman_fixed_t, pixman_fixed_t);
    pixman_bool_t (*set_transform)(pixman_image_t*, const pixman_transform_t*);
    pixman_bool_t (*set_filter)(pixman_image_t*, pixman_filter_t, const pixman_fixed_t*, int);
    void (*set_repeat)(pixman_image_t*, pixman_repeat_t);
    void (*composite32)(pixman_op_t, pixman_image_t*, pixman_image_t*, pixman_image_t*, int32_t, int32_t, int32_t,
        int32_t, int32_t, int32_t, int32_t, int32_t);
};

static int load_pixman(struct pixman* p)
{
    void* library = dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 1;
    *(void**)&p->create_bits = dlsym(library, "pixman_image_create_bits");
    *(void**)&p->unref = dlsym(library, "pixman_image_unref");
    *(void**)&p->init_scale = dlsym(library, "pixman_transform_init_scale");
    *(void**)&p->set_transform = dlsym(library, "pixman_image_set_transform");
    *(void**)&p->set_filter = dlsym(library, "pixman_image_set_filter");
    *(void**)&p->set_repeat = dlsym(library, "pixman_image_set_repeat");
    *(void**)&p->composite32 = dlsym(library, "pixman_image_composite32");
    /* 0 only when all seven functions were found, so enlarge can call them unchecked. */
    return !(p->create_bits && p->unref && p->init_scale && p->set_transform && p->set_filter && p->set_repeat
        && p->composite32);
}

/* From the decoded picture to the size asked for, as the program's scaler does it. */
static int enlarge(const struct pixman* p, uint32_t* from, int from_width, int from_height, uint32_t* to, int width,
    int height, int stride)
{
    pixman_image_t* src = p->create_bits(PIXMAN_x8r8g8b8, from_width, from_height, from, from_width * 4);
    pixman_image_t* dst = p->create_bits(PIXMAN_x8r8g8b8, width, height, to, stride * 4);
    int status = 1;
    if (src && dst) {
        pixman_transform_t transform;
        /* pixman maps destination to source, so the factor is source over destination in 16.16
           fixed point: 300 to 400 pixels gives 19660800 / 400 = 49152, or 0.75. */
        p->init_scale(&transform, pixman_int_to_fixed(from_width) / width, pixman_int_to_fixed(from_height) / height);
        p->set_transform(src, &transform);
        p->set_filter(src, PIXMAN_FILTER_BILINEAR, NULL, 0);
        /* Bilinear samples at the border reach outside the source; repeating the edge pixels keeps
           transparent black from mixing in. */
        p->set_repeat(src, PIXMAN_REPEAT_PAD);
        p->composite32(PIXMAN_OP_SRC, src, NULL, dst, 0, 0, 0, 0, 0, 0, width, height);
        status = 0;
    }
    /* Drops only pixman's wrappers; the pixel memory stays with the caller. */
    if (src)
        p->unref(src);
    if (dst)
        p->unref(dst);
    return status;
}

int floor_picture_decode(uint32_t* pixels, int width, int height, int stride)
{
    tjhandle handle = tjInitDecompress();
    int own_width, own_height, subsampling, colorspace;
    if (!handle
        || tjDecompressHeader3(
            handle, floor_picture_jpeg, jpeg_size(), &own_width, &own_height, &subsampling, &colorspace)) {
        if (handle)
            tjDestroy(handle);
        return 1;
    }
    /* Stays 1 if either side is smaller than the picture's own: for a 400 x 300 picture, 800 x 200
       takes neither branch. */
    int status = 1;
    if (width == own_width && height == own_height) {
        status = decode(handle, pixels, width, height, stride);
    } else if (width >= own_width && height >= own_height) {
        uint32_t* decoded = malloc((size_t)own_width * own_height * 4);
        if (decoded && decode(handle, decoded, own_width, own_height, own_width) == 0) {
            struct pixman p;
            if (load_pixman(&p) == 0)
                status = enlarge(&p, decoded, own_width, own_height, pixels, width, height, stride);
        }
        free(decoded);
    }
    tjDestroy(handle);
    return status;
}

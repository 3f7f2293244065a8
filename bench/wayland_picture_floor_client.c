/* The least Wayland client that shows the viewer's picture decoding it at run time: the Wayland
 * floor client's toplevel and one shared-memory buffer, with the program's own JPEG decoded into
 * it (and above 96 dpi enlarged) by the program's decoder call and scaler; the viewer itself
 * shows the pixels its build decoded. It asks for the window first and decodes while the
 * compositor configures it, as the least such client would. Plain C, libwayland-client, the
 * decoder and, to enlarge, pixman.
 *
 *   wayland_picture_floor_client [WIDTH HEIGHT [PICTURE_WIDTH PICTURE_HEIGHT]]
 *       (default 639 478, the viewer's window at 96 dpi, and the picture at its own size; the
 *       buffer shows the picture's top left, as the viewer's window does)
 */
#define _GNU_SOURCE
#include "floor_picture.h"
#include "wayland_floor_toplevel.h"

#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    int width, height, picture_width, picture_height;
    int refused = floor_picture_arguments(argc, argv, &width, &height, &picture_width, &picture_height);
    if (refused)
        return refused;
    /* The buffer is a part of the picture's rows. */
    if (picture_width < width || picture_height < height)
        return 2;

    struct wl_display* display;
    struct wl_surface* surface = floor_toplevel_open(&display, width, height);
    if (!surface)
        return 1;

    /* Decoded into the buffer while the compositor configures the window: rows of the
     * picture's width, of which the buffer shows the window's width. */
    size_t bytes = (size_t)picture_width * picture_height * 4;
    int fd = memfd_create("picture-floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)bytes) < 0)
        return 1;
    uint32_t* pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED || floor_picture_decode(pixels, picture_width, picture_height, picture_width) != 0)
        return 1;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
    struct wl_buffer* buffer
        = wl_shm_pool_create_buffer(pool, 0, width, height, picture_width * 4, WL_SHM_FORMAT_XRGB8888);
    return floor_toplevel_show(display, surface, buffer, width, height);
}

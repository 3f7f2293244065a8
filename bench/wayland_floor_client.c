/* The least a Wayland client can do to show a window of the viewer's size: one xdg-shell
 * toplevel, one shared-memory buffer filled before connecting, attached and committed once when
 * the compositor has configured the window. The floor of the Wayland start-up comparison. Plain
 * C and libwayland-client alone.
 *
 *   wayland_floor_client [WIDTH HEIGHT]     (default 639 478, the viewer's window at 96 dpi)
 */
#define _GNU_SOURCE
#include "wayland_floor_toplevel.h"

#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    int width = argc > 2 ? atoi(argv[1]) : 639;
    int height = argc > 2 ? atoi(argv[2]) : 478;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return 2;
    size_t bytes = (size_t)width * height * 4;
    int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)bytes) < 0)
        return 1;
    uint32_t* pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(size_t)y * width + x] = (uint32_t)(((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40);

    struct wl_display* display;
    struct wl_surface* surface = floor_toplevel_open(&display, width, height);
    if (!surface)
        return 1;
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    return floor_toplevel_show(display, surface, buffer, width, height);
}

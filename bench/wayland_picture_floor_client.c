/* The least Wayland client that shows the viewer's picture: the Wayland floor client's toplevel
 * and one shared-memory buffer, with the program's own JPEG decoded into it (and above 96 dpi
 * enlarged) the way the program does it. It asks for the window first and decodes while the
 * compositor configures it, as the least such client would. Plain C, libwayland-client, the
 * decoder and, to sizes other than twice the picture's own, pixman.
 *
 *   wayland_picture_floor_client [WIDTH HEIGHT [PICTURE_WIDTH PICTURE_HEIGHT]]
 *       (default 639 478, the viewer's window at 96 dpi, and the picture at its own size; the
 *       buffer shows the picture's top left, as the viewer's window does)
 */
#define _GNU_SOURCE
#include "floor_picture.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static int configured, closed;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data, (void)registry, (void)name;
}
static void ping(void* data, struct xdg_wm_base* base, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(base, serial);
}
static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial)
{
    (void)data;
    xdg_surface_ack_configure(surface, serial);
    configured = 1;
}
static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h, struct wl_array* s)
{
    (void)data, (void)t, (void)w, (void)h, (void)s;
}
static void toplevel_close(void* data, struct xdg_toplevel* t)
{
    (void)data, (void)t;
    closed = 1;
}

int main(int argc, char** argv)
{
    int width = argc > 2 ? atoi(argv[1]) : 639;
    int height = argc > 2 ? atoi(argv[2]) : 478;
    int picture_width = 0, picture_height = 0;
    if (argc > 4) {
        picture_width = atoi(argv[3]);
        picture_height = atoi(argv[4]);
    } else if (floor_picture_size(&picture_width, &picture_height) != 0) {
        return 1;
    }
    if (width <= 0 || height <= 0 || picture_width < width || picture_height < height || picture_width > 8192
        || picture_height > 8192)
        return 2;

    struct wl_display* display = wl_display_connect(NULL);
    if (!display)
        return 1;
    static const struct wl_registry_listener registry_listener = { global, global_remove };
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base)
        return 1;
    static const struct xdg_wm_base_listener base_listener = { ping };
    static const struct xdg_surface_listener surface_listener = { surface_configure };
    static const struct xdg_toplevel_listener toplevel_listener = { toplevel_configure, toplevel_close, NULL, NULL };
    xdg_wm_base_add_listener(wm_base, &base_listener, NULL);
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_min_size(toplevel, width, height);
    xdg_toplevel_set_max_size(toplevel, width, height);
    wl_surface_commit(surface);
    wl_display_flush(display);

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
    while (!configured && wl_display_dispatch(display) >= 0) { }
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    while (!closed && wl_display_dispatch(display) >= 0) { }
    return 0;
}

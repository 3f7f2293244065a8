/* The least a Wayland client can do to show a window of the viewer's size, the floor the
 * viewer's Wayland start-up is measured against. Every step is one the viewer must take too, and
 * none waits for the compositor where it need not:
 *   - it connects and binds the compositor, shared memory and xdg-shell from the registry's
 *     first answer: the one round trip, since a global cannot be bound before it is named;
 *   - it makes the surface and its toplevel of a fixed size and commits it with no buffer in the
 *     same write, as xdg-shell asks before the first configure;
 *   - while the compositor configures it, it makes and fills a shared-memory buffer of the
 *     window's size (its scale times the surface's, at a scale above 1);
 *   - on the first configure it acknowledges, attaches, damages and commits once.
 * Plain C and libwayland-client alone, so that nothing but the compositor's own cost is in it.
 *
 *   wayland_floor_client [WIDTH HEIGHT [SCALE]]
 *       (default 639 478 1: the viewer's window at 96 dpi, in surface units; at SCALE 2 the
 *       buffer is 1278 x 956 with a buffer scale of 2, as the viewer's on an output of scale 2)
 */
#define _GNU_SOURCE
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
    /* Version 3 has the buffer scale; 1 is enough at scale 1. */
    uint32_t scaled = *(const int*)data > 1 ? 3 : 1;
    if (strcmp(interface, wl_compositor_interface.name) == 0 && version >= scaled)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, scaled);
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
    int scale = argc > 3 ? atoi(argv[3]) : 1;
    if (width <= 0 || height <= 0 || scale <= 0 || scale > 4 || width * scale > 8192 || height * scale > 8192)
        return 2;

    struct wl_display* display = wl_display_connect(NULL);
    if (!display)
        return 1;
    static const struct wl_registry_listener registry_listener = { global, global_remove };
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, &scale);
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

    /* While the compositor configures. */
    int buffer_width = width * scale, buffer_height = height * scale;
    size_t bytes = (size_t)buffer_width * buffer_height * 4;
    int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)bytes) < 0)
        return 1;
    uint32_t* pixels = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return 1;
    for (int y = 0; y < buffer_height; ++y)
        for (int x = 0; x < buffer_width; ++x)
            pixels[(size_t)y * buffer_width + x] = (uint32_t)(((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)bytes);
    struct wl_buffer* buffer
        = wl_shm_pool_create_buffer(pool, 0, buffer_width, buffer_height, buffer_width * 4, WL_SHM_FORMAT_XRGB8888);

    while (!configured && wl_display_dispatch(display) >= 0) { }
    if (scale > 1)
        wl_surface_set_buffer_scale(surface, scale);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    while (!closed && wl_display_dispatch(display) >= 0) { }
    return 0;
}

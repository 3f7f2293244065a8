/* What both Wayland floor clients do around their one buffer: bind the compositor, shared
 * memory and xdg-shell, ask for a toplevel of a fixed size, and once the compositor has
 * configured it attach the buffer, commit once and wait to be closed. Plain C, included by
 * each client (one translation unit each). */
#pragma once

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <stdint.h>
#include <string.h>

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

/* Connects and commits a toplevel of width x height with no buffer yet, so that the compositor
 * configures it while the caller makes its buffer. Null when that cannot be done. */
static struct wl_surface* floor_toplevel_open(struct wl_display** display, int width, int height)
{
    *display = wl_display_connect(NULL);
    if (!*display)
        return NULL;
    static const struct wl_registry_listener registry_listener = { global, global_remove };
    wl_registry_add_listener(wl_display_get_registry(*display), &registry_listener, NULL);
    wl_display_roundtrip(*display);
    if (!compositor || !shm || !wm_base)
        return NULL;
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
    wl_display_flush(*display);
    return surface;
}

/* Shows the buffer once the toplevel is configured and runs until the compositor closes it. */
static int floor_toplevel_show(
    struct wl_display* display, struct wl_surface* surface, struct wl_buffer* buffer, int width, int height)
{
    while (!configured && wl_display_dispatch(display) >= 0) { }
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, width, height);
    wl_surface_commit(surface);
    while (!closed && wl_display_dispatch(display) >= 0) { }
    return 0;
}

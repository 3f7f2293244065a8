/* A Wayland compositor of the tests' own, for what the compositors Debian ships cannot show: a
 * client drawing at a fractional scale. It has no output and draws nothing; it offers
 * wl_compositor, wl_shm, a wl_seat with a pointer, xdg_wm_base (with server-side decorations, so
 * that clients need no frame of their own), wp_viewporter and wp_fractional_scale_manager_v1,
 * tells every surface the preferred scale given, and keeps the last buffer committed to each
 * surface together with its viewport's destination.
 *
 *   fractional_compositor SCALE      SCALE in 120ths (180 is 150 %)
 *
 * It listens on a socket of a name it picks itself in XDG_RUNTIME_DIR and then prints
 * "ready NAME". It reads commands from stdin, one a line, about a toplevel still open: the N-th
 * in the order they were made, the first (a program's main window; dialogs come later) where N
 * is left out:
 *   shot FILE [N]     its surface's last buffer as a binary PPM
 *   state FILE [N]    lines "title T", "app_id A", "min_size W H", "max_size W H",
 *                     "buffer W H", "buffer_scale N", "destination W H" (-1 -1 without one),
 *                     "commits N", "toplevels N"
 *   click X Y [N]     a press and release of the left button at surface coordinates X Y
 *   scale SCALE       a new preferred scale, sent at once to every surface
 *   close             xdg_toplevel.close to the first
 * FILE is written under another name and renamed, so that it is complete once it exists. The
 * compositor ends at the end of stdin. */
#include "fractional-scale-v1-server-protocol.h"
#include "viewporter-server-protocol.h"
#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "xdg-shell-server-protocol.h"

#include <wayland-server.h>

#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Runs a Wayland event loop in which client requests and stdin commands are handled by one thread,
   so the static state needs no locking. Requests fill in the pending half of a surface; a commit
   moves it to the current half and copies the buffer, and the commands read that copy or send
   events back. A window is reached from the toplevel list through its role to its surface, and
   either of those links can be null, since a client may destroy the objects in an order of its
   own. The resource destructors therefore clear the pointers that other objects hold to them. */
enum { left_button = 0x110 }; /* BTN_LEFT of linux/input-event-codes.h */

struct toplevel;

/* One wl_surface, owned by its resource and freed in surface_destroyed. The pending fields collect
   requests until surface_commit copies them to their current counterparts. */
struct surface {
    struct wl_resource* resource;
    /* Belongs to the client and is read at the commit, not when it is attached. Null together with
       buffer_attached set means that the client asked for the content to be removed. */
    struct wl_resource* pending_buffer;
    /* Tells a commit that attached a null buffer from one that attached nothing: the first drops
       the kept pixels, the second leaves them as they are. */
    bool buffer_attached;          /* since the last commit */
    /* Oldest first. They are answered and destroyed at the next commit. */
    struct wl_list pending_frames; /* wl_callback resources */
    /* Null while the surface has no viewport; get_viewport uses this to refuse a second one. */
    struct wl_resource* viewport;
    /* -1 -1 while no destination is set. At a scale of 180, a client showing 800x600 would commit
       a 1200x900 buffer (800 * 180 / 120 = 1200) with the destination 800 600. */
    int pending_width, pending_height; /* of the viewport's destination */
    int destination_width, destination_height;
    int pending_scale, buffer_scale;
    /* Null until get_xdg_surface, and again once the xdg_surface is destroyed. A cursor's surface,
       for one, never gets a role here. */
    struct xdg_role* role;
    /* The last committed buffer, as 0xXXRRGGBB words. */
    uint32_t* pixels;
    /* In buffer pixels, not surface coordinates, and 0 0 while there are no pixels. */
    int width, height;
    /* Counts every commit, with or without a new buffer, so a test can tell that a client has
       committed again. */
    int commits;
};

/* The xdg_surface that joins a wl_surface to its toplevel. It is owned by its own resource; both
   pointers are borrowed and become null when the other side goes first. */
struct xdg_role {
    struct wl_resource* resource;
    struct surface* surface;
    struct toplevel* toplevel;
    /* Set when the first configure is sent and not cleared afterwards, so later commits don't send
       another. */
    bool configured;
};

/* One xdg_toplevel, owned by its resource. It stays in the list until that resource is destroyed,
   even if its role or surface has already gone, so users must check role and then role->surface. */
struct toplevel {
    struct wl_resource* resource;
    struct xdg_role* role;
    struct wl_list link; /* in toplevels, oldest first */
    /* Own copies, null until the client sets them; write_state prints a null one as empty. */
    char* title;
    char* app_id;
    /* As the client last asked for them. They start at 0, which in xdg-shell means no limit. */
    int min_width, min_height, max_width, max_height;
};

static struct wl_display* display;
/* Its order gives the commands their N. Closing a window moves the later ones down by one: after
   the first of three closes, the former second answers to 1. */
static struct wl_list toplevels;
/* Kept so that the scale command can reach the objects that already exist. */
static struct wl_list fractional_scales; /* wp_fractional_scale_v1 resources */
/* Holds the pointers of all clients together; click picks out those it needs by client. */
static struct wl_list pointers;          /* wl_pointer resources */
/* The surface last clicked, or null before the first click and after that surface is destroyed. It
   decides between an enter and a motion event. */
static struct surface* pointer_focus;
/* In 120ths. Sent to each new fractional scale object, and replaced by the scale command. */
static uint32_t preferred_scale;

/* Milliseconds for event timestamps, from a clock that is not affected by changes of the date. 12
   s and 345678901 ns give 12345. The cast wraps after about 49 days, which Wayland's 32-bit times
   allow for. */
static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

/* Serves as the destroy or release request of nearly all the interfaces here. The cleanup belongs
   in the resource's destructor, not here, because a client that disconnects gets its resources
   destroyed without sending this request. */
static void destroy_resource(struct wl_client* client, struct wl_resource* resource)
{
    (void)client;
    wl_resource_destroy(resource);
}

/* A resource kept in one of the lists above leaves it when it goes. */
static void unlink_resource(struct wl_resource* resource) { wl_list_remove(wl_resource_get_link(resource)); }

/* The N-th toplevel still open, counted from 1 in the order they were made. */
static struct toplevel* nth_toplevel(int n)
{
    struct toplevel* toplevel;
    wl_list_for_each(toplevel, &toplevels, link)
    {
        /* With n = 2 the first step leaves 1 and goes on, the second reaches 0 and returns that
           toplevel. An n of 0 is below zero after the first step and so matches nothing. */
        if (--n == 0)
            return toplevel;
    }
    return NULL;
}

/* ---- wl_region: accepted and ignored ---- */

static void region_rectangle(
    struct wl_client* client, struct wl_resource* resource, int32_t x, int32_t y, int32_t width, int32_t height)
{
    (void)client, (void)resource, (void)x, (void)y, (void)width, (void)height;
}

/* The request tables need an entry even for what is ignored: libwayland calls straight through
   them, and a request that meets a null entry ends the process. */
static const struct wl_region_interface region_implementation
    = { .destroy = destroy_resource, .add = region_rectangle, .subtract = region_rectangle };

/* ---- wl_surface ---- */

static void surface_attach(
    struct wl_client* client, struct wl_resource* resource, struct wl_resource* buffer, int32_t x, int32_t y)
{
    (void)client, (void)x, (void)y;
    struct surface* surface = wl_resource_get_user_data(resource);
    /* Only noted here, as attach takes effect at the commit. Attaching twice before a commit keeps
       the later buffer. */
    surface->pending_buffer = buffer;
    surface->buffer_attached = true;
}

/* Ignored because keep_buffer copies the whole buffer at a commit, whatever part of it has
   changed. */
static void surface_damage(
    struct wl_client* client, struct wl_resource* resource, int32_t x, int32_t y, int32_t width, int32_t height)
{
    (void)client, (void)resource, (void)x, (void)y, (void)width, (void)height;
}

static void surface_frame(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct surface* surface = wl_resource_get_user_data(resource);
    /* wl_callback has no requests, so it needs no table, only the destructor that takes it out of
       the list. */
    struct wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
    wl_resource_set_implementation(callback, NULL, NULL, unlink_resource);
    /* Inserting after the last element appends, so the callbacks are answered in the order they
       were asked for. */
    wl_list_insert(surface->pending_frames.prev, wl_resource_get_link(callback));
}

static void surface_region(struct wl_client* client, struct wl_resource* resource, struct wl_resource* region)
{
    (void)client, (void)resource, (void)region;
}

/* Tells the client that it may draw its first buffer. The xdg_toplevel event has to come before
   the xdg_surface event, which closes the sequence and carries the serial to acknowledge. The role
   must have a toplevel. */
static void send_configure(struct xdg_role* role)
{
    struct wl_array states;
    wl_array_init(&states);
    /* wl_array_add grows the array and returns the new room, which is then filled in; the size
       sent is the array's size in bytes. */
    uint32_t* activated = wl_array_add(&states, sizeof *activated);
    *activated = XDG_TOPLEVEL_STATE_ACTIVATED;
    /* A size of 0 0 leaves the choice to the client, so tests see the size that the program itself
       wants. */
    xdg_toplevel_send_configure(role->toplevel->resource, 0, 0, &states);
    wl_array_release(&states);
    xdg_surface_send_configure(role->resource, wl_display_next_serial(display));
    role->configured = true;
}

/* The buffer's pixels are copied and the buffer released at once: what the client shows stays
 * here to be looked at, whatever it paints next. */
static void keep_buffer(struct surface* surface, struct wl_resource* buffer)
{
    /* Null for buffers of other kinds, such as those from a graphics driver, whose memory can't be
       read this way. The surface then keeps its previous picture. */
    struct wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
    if (!shm) {
        fprintf(stderr, "fractional_compositor: a buffer that is not shared memory\n");
        return;
    }
    const int width = wl_shm_buffer_get_width(shm);
    const int height = wl_shm_buffer_get_height(shm);
    const int stride = wl_shm_buffer_get_stride(shm);
    /* Allocated before the old copy is freed, so that a failure leaves the previous picture and
       its size in place. */
    uint32_t* pixels = malloc((size_t)width * (size_t)height * sizeof *pixels);
    if (!pixels) {
        fprintf(stderr, "fractional_compositor: no memory for a %dx%d buffer\n", width, height);
        return;
    }
    /* The memory is shared with the client, which could shrink the file behind it. Between begin
       and end, libwayland catches the resulting fault instead of letting it end the compositor. */
    wl_shm_buffer_begin_access(shm);
    const unsigned char* data = wl_shm_buffer_get_data(shm);
    /* Row by row, because the stride may be larger than four bytes times the width; the copy has
       no such padding, and write_shot relies on that. */
    for (int y = 0; y < height; ++y)
        memcpy(pixels + (size_t)y * (size_t)width, data + (size_t)y * (size_t)stride, (size_t)width * 4);
    wl_shm_buffer_end_access(shm);
    free(surface->pixels);
    surface->pixels = pixels;
    surface->width = width;
    surface->height = height;
}

/* Applies what was requested since the last commit, answers the frame callbacks, and sends a new
   toplevel its first configure. A commit without an attach keeps the picture but still updates the
   destination and buffer scale. */
static void surface_commit(struct wl_client* client, struct wl_resource* resource)
{
    (void)client;
    struct surface* surface = wl_resource_get_user_data(resource);
    if (surface->buffer_attached) {
        if (surface->pending_buffer) {
            keep_buffer(surface, surface->pending_buffer);
            /* Sent after the copy is made, since the client may write to the buffer again as soon
               as it is released. It is sent even where keep_buffer could not take the buffer, so
               that the client does not run out of them. */
            wl_buffer_send_release(surface->pending_buffer);
        } else {
            /* A null buffer takes the content away, so a later shot reports that there is nothing
               to write. */
            free(surface->pixels);
            surface->pixels = NULL;
            surface->width = surface->height = 0;
        }
        /* Forgotten once used: the buffer is the client's to destroy, and the next commit must not
           read it again. */
        surface->pending_buffer = NULL;
        surface->buffer_attached = false;
    }
    /* The pending values are not reset, so a destination or buffer scale holds for later commits
       until the client changes it. */
    surface->destination_width = surface->pending_width;
    surface->destination_height = surface->pending_height;
    surface->buffer_scale = surface->pending_scale;
    ++surface->commits;
    struct wl_resource *callback, *next;
    /* The safe form of the loop is needed because destroying a callback runs unlink_resource,
       which takes it out of the list being walked. With no output there is no refresh to wait for,
       so the callbacks are answered immediately. */
    wl_resource_for_each_safe(callback, next, &surface->pending_frames)
    {
        wl_callback_send_done(callback, now_ms());
        wl_resource_destroy(callback);
    }
    /* A toplevel is configured once its first, bufferless commit has given its title and size. */
    if (surface->role && surface->role->toplevel && !surface->role->configured)
        send_configure(surface->role);
}

/* Takes the buffer transform, which is ignored: the pixels are kept in the buffer's own
   orientation. */
static void surface_set_int(struct wl_client* client, struct wl_resource* resource, int32_t value)
{
    (void)client, (void)resource, (void)value;
}

static void surface_set_buffer_scale(struct wl_client* client, struct wl_resource* resource, int32_t scale)
{
    (void)client;
    struct surface* surface = wl_resource_get_user_data(resource);
    /* Reported by the state command once committed. It does not alter the stored pixels or their
       width and height. */
    surface->pending_scale = scale;
}

static void surface_offset(struct wl_client* client, struct wl_resource* resource, int32_t x, int32_t y)
{
    (void)client, (void)resource, (void)x, (void)y;
}

static const struct wl_surface_interface surface_implementation = { .destroy = destroy_resource,
    .attach = surface_attach,
    .damage = surface_damage,
    .frame = surface_frame,
    .set_opaque_region = surface_region,
    .set_input_region = surface_region,
    .commit = surface_commit,
    .set_buffer_transform = surface_set_int,
    .set_buffer_scale = surface_set_buffer_scale,
    .damage_buffer = surface_damage,
    .offset = surface_offset };

/* Runs when the client destroys the surface and also when it disconnects, where the objects
   pointing at the surface may be destroyed before or after it. */
static void surface_destroyed(struct wl_resource* resource)
{
    struct surface* surface = wl_resource_get_user_data(resource);
    struct wl_resource *callback, *next;
    wl_resource_for_each_safe(callback, next, &surface->pending_frames)
    {
        /* The list head is about to be freed while the callbacks live on. Each is linked to itself
           instead, so that unlink_resource can later remove it without touching freed memory;
           wl_list_remove alone would leave null links that crash there. */
        wl_list_remove(wl_resource_get_link(callback));
        wl_list_init(wl_resource_get_link(callback));
    }
    /* The viewport may outlive its surface. The null user data makes viewport_set_destination
       answer with an error and viewport_destroyed do nothing. */
    if (surface->viewport)
        wl_resource_set_user_data(surface->viewport, NULL);
    if (surface->role)
        surface->role->surface = NULL;
    /* Otherwise the next click would send a leave for a freed surface. */
    if (pointer_focus == surface)
        pointer_focus = NULL;
    free(surface->pixels);
    free(surface);
}

/* ---- wl_compositor ---- */

static void create_surface(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct surface* surface = calloc(1, sizeof *surface);
    if (!surface) {
        wl_resource_post_no_memory(resource);
        return;
    }
    wl_list_init(&surface->pending_frames);
    /* -1 is how the viewport protocol writes an unset destination, so the state file shows -1 -1
       for a surface that never had one. calloc's zeros would not do here, nor for the scale of 1
       below. */
    surface->pending_width = surface->pending_height = -1;
    surface->destination_width = surface->destination_height = -1;
    surface->pending_scale = surface->buffer_scale = 1;
    /* The surface takes the version that the client bound the compositor with, and so do most
       objects made from a parent here. */
    surface->resource = wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface->resource, &surface_implementation, surface, surface_destroyed);
}

static void create_region(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct wl_resource* region
        = wl_resource_create(client, &wl_region_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(region, &region_implementation, NULL, NULL);
}

static const struct wl_compositor_interface compositor_implementation
    = { .create_surface = create_surface, .create_region = create_region };

static void bind_compositor(struct wl_client* client, void* data, uint32_t version, uint32_t id)
{
    (void)data;
    struct wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, (int)version, id);
    wl_resource_set_implementation(resource, &compositor_implementation, NULL, NULL);
}

/* ---- wl_seat and its pointer ---- */

static void pointer_set_cursor(struct wl_client* client, struct wl_resource* resource, uint32_t serial,
    struct wl_resource* surface, int32_t x, int32_t y)
{
    (void)client, (void)resource, (void)serial, (void)surface, (void)x, (void)y;
}

static const struct wl_pointer_interface pointer_implementation
    = { .set_cursor = pointer_set_cursor, .release = destroy_resource };
/* Keyboard and touch objects get no events. The seat announces a pointer alone, but a client that
   asks for the others still gets a valid object for its id. */
static const struct wl_keyboard_interface keyboard_implementation = { .release = destroy_resource };
static const struct wl_touch_interface touch_implementation = { .release = destroy_resource };

static void get_pointer(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct wl_resource* pointer
        = wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(resource), id);
    /* Leaves the list in its destructor, so click does not send to a pointer that was released or
       whose client has gone. */
    wl_resource_set_implementation(pointer, &pointer_implementation, NULL, unlink_resource);
    wl_list_insert(&pointers, wl_resource_get_link(pointer));
}

static void get_keyboard(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct wl_resource* keyboard
        = wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(keyboard, &keyboard_implementation, NULL, NULL);
}

static void get_touch(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct wl_resource* touch = wl_resource_create(client, &wl_touch_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(touch, &touch_implementation, NULL, NULL);
}

static const struct wl_seat_interface seat_implementation
    = { .get_pointer = get_pointer, .get_keyboard = get_keyboard, .get_touch = get_touch, .release = destroy_resource };

static void bind_seat(struct wl_client* client, void* data, uint32_t version, uint32_t id)
{
    (void)data;
    struct wl_resource* resource = wl_resource_create(client, &wl_seat_interface, (int)version, id);
    wl_resource_set_implementation(resource, &seat_implementation, NULL, NULL);
    /* Clients wait for this before they ask for a pointer. */
    wl_seat_send_capabilities(resource, WL_SEAT_CAPABILITY_POINTER);
    /* The name event came with version 2 of wl_seat, and an event newer than the version bound
       must not be sent. */
    if (version >= WL_SEAT_NAME_SINCE_VERSION)
        wl_seat_send_name(resource, "seat0");
}

/* Ends a group of pointer events that belong together. Clients that bound wl_seat at version 5 or
   later may wait for it before acting; older ones don't know the event. */
static void pointer_frame(struct wl_resource* pointer)
{
    if (wl_resource_get_version(pointer) >= WL_POINTER_FRAME_SINCE_VERSION)
        wl_pointer_send_frame(pointer);
}

/* The pointer enters the surface (the first time), moves to X Y, and the left button goes
 * down and up there. */
static void click(struct surface* surface, double x, double y)
{
    struct wl_client* client = wl_resource_get_client(surface->resource);
    /* Wayland's fixed-point numbers count in 256ths, so fractions of a pixel survive: 10.5 becomes
       2688. */
    const wl_fixed_t fx = wl_fixed_from_double(x), fy = wl_fixed_from_double(y);
    /* The old focus is remembered before it is replaced, because the loop compares against it for
       each pointer. */
    struct surface* left = pointer_focus;
    pointer_focus = surface;
    struct wl_resource* pointer;
    /* A client may hold several pointers, and each gets the same events. With none for this client
       nothing is clicked, but the focus still changes. */
    wl_resource_for_each(pointer, &pointers)
    {
        /* The surface left may be another client's, so this is tested before the pointers of other
           clients are skipped. When one client owns both surfaces, its pointer gets the leave
           first and then the enter. */
        if (left && left != surface && wl_resource_get_client(pointer) == wl_resource_get_client(left->resource)) {
            wl_pointer_send_leave(pointer, wl_display_next_serial(display), left->resource);
            pointer_frame(pointer);
        }
        if (wl_resource_get_client(pointer) != client)
            continue;
        /* The enter event already carries the position, so no motion is needed with it. A repeated
           click on the same surface gets a motion instead, as the pointer never left. */
        if (left != surface)
            wl_pointer_send_enter(pointer, wl_display_next_serial(display), surface->resource, fx, fy);
        else
            wl_pointer_send_motion(pointer, now_ms(), fx, fy);
        pointer_frame(pointer);
        /* Press and release each get their own frame, so the client takes them as two steps in
           time. */
        wl_pointer_send_button(
            pointer, wl_display_next_serial(display), now_ms(), left_button, WL_POINTER_BUTTON_STATE_PRESSED);
        pointer_frame(pointer);
        wl_pointer_send_button(
            pointer, wl_display_next_serial(display), now_ms(), left_button, WL_POINTER_BUTTON_STATE_RELEASED);
        pointer_frame(pointer);
    }
}

/* ---- xdg_wm_base, xdg_surface, xdg_toplevel ---- */

static void toplevel_set_parent(struct wl_client* client, struct wl_resource* resource, struct wl_resource* parent)
{
    (void)client, (void)resource, (void)parent;
}

/* Copies the text because the request's string is gone once the handler returns. The slot may be
   null at first, which free accepts. */
static void replace_text(char** slot, const char* text)
{
    free(*slot);
    *slot = strdup(text);
}

static void toplevel_set_title(struct wl_client* client, struct wl_resource* resource, const char* title)
{
    (void)client;
    struct toplevel* toplevel = wl_resource_get_user_data(resource);
    replace_text(&toplevel->title, title);
}

static void toplevel_set_app_id(struct wl_client* client, struct wl_resource* resource, const char* app_id)
{
    (void)client;
    struct toplevel* toplevel = wl_resource_get_user_data(resource);
    replace_text(&toplevel->app_id, app_id);
}

static void toplevel_show_window_menu(struct wl_client* client, struct wl_resource* resource, struct wl_resource* seat,
    uint32_t serial, int32_t x, int32_t y)
{
    (void)client, (void)resource, (void)seat, (void)serial, (void)x, (void)y;
}

static void toplevel_move(
    struct wl_client* client, struct wl_resource* resource, struct wl_resource* seat, uint32_t serial)
{
    (void)client, (void)resource, (void)seat, (void)serial;
}

static void toplevel_resize(
    struct wl_client* client, struct wl_resource* resource, struct wl_resource* seat, uint32_t serial, uint32_t edges)
{
    (void)client, (void)resource, (void)seat, (void)serial, (void)edges;
}

static void toplevel_set_max_size(struct wl_client* client, struct wl_resource* resource, int32_t width, int32_t height)
{
    (void)client;
    struct toplevel* toplevel = wl_resource_get_user_data(resource);
    toplevel->max_width = width;
    toplevel->max_height = height;
}

static void toplevel_set_min_size(struct wl_client* client, struct wl_resource* resource, int32_t width, int32_t height)
{
    (void)client;
    struct toplevel* toplevel = wl_resource_get_user_data(resource);
    toplevel->min_width = width;
    toplevel->min_height = height;
}

/* Maximizing, leaving that or fullscreen, and minimizing are all ignored, with no configure sent
   in reply: the window stays as the client drew it. */
static void toplevel_request(struct wl_client* client, struct wl_resource* resource) { (void)client, (void)resource; }

static void toplevel_set_fullscreen(struct wl_client* client, struct wl_resource* resource, struct wl_resource* output)
{
    (void)client, (void)resource, (void)output;
}

static const struct xdg_toplevel_interface toplevel_implementation = { .destroy = destroy_resource,
    .set_parent = toplevel_set_parent,
    .set_title = toplevel_set_title,
    .set_app_id = toplevel_set_app_id,
    .show_window_menu = toplevel_show_window_menu,
    .move = toplevel_move,
    .resize = toplevel_resize,
    .set_max_size = toplevel_set_max_size,
    .set_min_size = toplevel_set_min_size,
    .set_maximized = toplevel_request,
    .unset_maximized = toplevel_request,
    .set_fullscreen = toplevel_set_fullscreen,
    .unset_fullscreen = toplevel_request,
    .set_minimized = toplevel_request };

/* The role survives its toplevel if the client destroys just this, so its pointer is cleared;
   surface_commit then sends it no configure. */
static void toplevel_destroyed(struct wl_resource* resource)
{
    struct toplevel* toplevel = wl_resource_get_user_data(resource);
    wl_list_remove(&toplevel->link);
    if (toplevel->role)
        toplevel->role->toplevel = NULL;
    free(toplevel->title);
    free(toplevel->app_id);
    free(toplevel);
}

static void get_toplevel(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct xdg_role* role = wl_resource_get_user_data(resource);
    struct toplevel* toplevel = calloc(1, sizeof *toplevel);
    if (!toplevel) {
        wl_resource_post_no_memory(resource);
        return;
    }
    /* Linked both ways, so that whichever of the two is destroyed first can clear the other's
       pointer. */
    toplevel->role = role;
    role->toplevel = toplevel;
    toplevel->resource = wl_resource_create(client, &xdg_toplevel_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(toplevel->resource, &toplevel_implementation, toplevel, toplevel_destroyed);
    /* Appended at the end, which keeps the list oldest first as nth_toplevel expects. */
    wl_list_insert(toplevels.prev, &toplevel->link);
}

static void get_popup(struct wl_client* client, struct wl_resource* resource, uint32_t id, struct wl_resource* parent,
    struct wl_resource* positioner)
{
    (void)client, (void)id, (void)parent, (void)positioner;
    /* A protocol error disconnects the client, so a test that opens a popup fails visibly instead
       of waiting for a window that never appears. */
    wl_resource_post_error(resource, XDG_WM_BASE_ERROR_INVALID_POPUP_PARENT, "this compositor has no popups");
}

static void xdg_surface_set_window_geometry(
    struct wl_client* client, struct wl_resource* resource, int32_t x, int32_t y, int32_t width, int32_t height)
{
    (void)client, (void)resource, (void)x, (void)y, (void)width, (void)height;
}

/* Nothing waits for the acknowledgement: a buffer is kept at its commit whether or not the
   configure was acknowledged. */
static void xdg_surface_ack_configure(struct wl_client* client, struct wl_resource* resource, uint32_t serial)
{
    (void)client, (void)resource, (void)serial;
}

static const struct xdg_surface_interface xdg_surface_implementation = { .destroy = destroy_resource,
    .get_toplevel = get_toplevel,
    .get_popup = get_popup,
    .set_window_geometry = xdg_surface_set_window_geometry,
    .ack_configure = xdg_surface_ack_configure };

/* The role is the link between surface and toplevel, so once it is gone the window can still be
   listed with its title, but no longer clicked or shot. */
static void xdg_surface_destroyed(struct wl_resource* resource)
{
    struct xdg_role* role = wl_resource_get_user_data(resource);
    if (role->surface)
        role->surface->role = NULL;
    if (role->toplevel)
        role->toplevel->role = NULL;
    free(role);
}

static void positioner_int(struct wl_client* client, struct wl_resource* resource, int32_t a, int32_t b)
{
    (void)client, (void)resource, (void)a, (void)b;
}

static void positioner_rect(
    struct wl_client* client, struct wl_resource* resource, int32_t x, int32_t y, int32_t width, int32_t height)
{
    (void)client, (void)resource, (void)x, (void)y, (void)width, (void)height;
}

static void positioner_enum(struct wl_client* client, struct wl_resource* resource, uint32_t value)
{
    (void)client, (void)resource, (void)value;
}

static void positioner_set_reactive(struct wl_client* client, struct wl_resource* resource)
{
    (void)client, (void)resource;
}

/* Positioners accept everything and keep nothing, since get_popup refuses the popups they would
   place. A client may still prepare one without an error. */
static const struct xdg_positioner_interface positioner_implementation = { .destroy = destroy_resource,
    .set_size = positioner_int,
    .set_anchor_rect = positioner_rect,
    .set_anchor = positioner_enum,
    .set_gravity = positioner_enum,
    .set_constraint_adjustment = positioner_enum,
    .set_offset = positioner_int,
    .set_reactive = positioner_set_reactive,
    .set_parent_size = positioner_int,
    .set_parent_configure = positioner_enum };

static void create_positioner(struct wl_client* client, struct wl_resource* resource, uint32_t id)
{
    struct wl_resource* positioner
        = wl_resource_create(client, &xdg_positioner_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(positioner, &positioner_implementation, NULL, NULL);
}

static void get_xdg_surface(struct wl_client* client, struct wl_resource* resource, uint32_t id, struct wl_resource* of)
{
    struct surface* surface = wl_resource_get_user_data(of);
    struct xdg_role* role = calloc(1, sizeof *role);
    if (!role) {
        wl_resource_post_no_memory(resource);
        return;
    }
    /* The surface has no toplevel yet, so commits before get_toplevel send no configure. */
    role->surface = surface;
    surface->role = role;
    role->resource = wl_resource_create(client, &xdg_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(role->resource, &xdg_surface_implementation, role, xdg_surface_destroyed);
}

static void pong(struct wl_client* client, struct wl_resource* resource, uint32_t serial)
{
    (void)client, (void)resource, (void)serial;
}

static const struct xdg_wm_base_interface wm_base_implementation = { .destroy = destroy_resource,
    .create_positioner = create_positioner,
    .get_xdg_surface = get_xdg_surface,
    .pong = pong };

static void bind_wm_base(struct wl_client* client, void* data, uint32_t version, uint32_t id)
{
    (void)data;
    struct wl_resource* resource = wl_resource_create(client, &xdg_wm_base_interface, (int)version, id);
    wl_resource_set_implementation(resource, &wm_base_implementation, NULL, NULL);
}

/* ---- zxdg_decoration_manager_v1: the compositor frames every window ---- */

static void decoration_set_mode(struct wl_client* client, struct wl_resource* resource, uint32_t mode)
{
    (void)client, (void)mode;
    /* The answer is the same whatever mode was asked for, so a client that prefers its own frame
       is told to leave it out. */
    zxdg_toplevel_decoration_v1_send_configure(resource, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

static void decoration_unset_mode(struct wl_client* client, struct wl_resource* resource)
{
    decoration_set_mode(client, resource, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

static const struct zxdg_toplevel_decoration_v1_interface decoration_implementation
    = { .destroy = destroy_resource, .set_mode = decoration_set_mode, .unset_mode = decoration_unset_mode };

static void get_toplevel_decoration(
    struct wl_client* client, struct wl_resource* resource, uint32_t id, struct wl_resource* toplevel)
{
    (void)toplevel;
    struct wl_resource* decoration
        = wl_resource_create(client, &zxdg_toplevel_decoration_v1_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(decoration, &decoration_implementation, NULL, NULL);
}

static const struct zxdg_decoration_manager_v1_interface decoration_manager_implementation
    = { .destroy = destroy_resource, .get_toplevel_decoration = get_toplevel_decoration };

static void bind_decoration_manager(struct wl_client* client, void* data, uint32_t version, uint32_t id)
{
    (void)data;
    struct wl_resource* resource = wl_resource_create(client, &zxdg_decoration_manager_v1_interface, (int)version, id);
    wl_resource_set_implementation(resource, &decoration_manager_implementation, NULL, NULL);
}

/* ---- wp_viewporter ---- */

static void viewport_set_source(struct wl_client* client, struct wl_resource* resource, wl_fixed_t x, wl_fixed_t y,
    wl_fixed_t width, wl_fixed_t height)
{
    (void)client, (void)resource, (void)x, (void)y, (void)width, (void)height;
}

/* Pending until the next commit, like the buffer, so that a new size and the picture drawn for it
   take effect together. */
static void viewport_set_destination(
    struct wl_client* client, struct wl_resource* resource, int32_t width, int32_t height)
{
    (void)client;
    struct surface* surface = wl_resource_get_user_data(resource);
    /* surface_destroyed cleared the pointer; the protocol makes using such a viewport an error. */
    if (!surface) {
        wl_resource_post_error(resource, WP_VIEWPORT_ERROR_NO_SURFACE, "the surface is gone");
        return;
    }
    surface->pending_width = width;
    surface->pending_height = height;
}

static const struct wp_viewport_interface viewport_implementation
    = { .destroy = destroy_resource, .set_source = viewport_set_source, .set_destination = viewport_set_destination };

static void viewport_destroyed(struct wl_resource* resource)
{
    struct surface* surface = wl_resource_get_user_data(resource);
    if (surface) {
        surface->viewport = NULL;
        /* Removing the viewport also removes its destination, but not before the next commit
           copies these values. */
        surface->pending_width = surface->pending_height = -1;
    }
}

static void get_viewport(struct wl_client* client, struct wl_resource* resource, uint32_t id, struct wl_resource* of)
{
    struct surface* surface = wl_resource_get_user_data(of);
    /* The protocol allows one viewport for each surface. Without this check the second would
       replace the pointer, and destroying either would clear it for both. */
    if (surface->viewport) {
        wl_resource_post_error(resource, WP_VIEWPORTER_ERROR_VIEWPORT_EXISTS, "the surface has a viewport");
        return;
    }
    surface->viewport = wl_resource_create(client, &wp_viewport_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface->viewport, &viewport_implementation, surface, viewport_destroyed);
}

static const struct wp_viewporter_interface viewporter_implementation
    = { .destroy = destroy_resource, .get_viewport = get_viewport };

static void bind_viewporter(struct wl_client* client, void* data, uint32_t version, uint32_t id)
{
    (void)data;
    struct wl_resource* resource = wl_resource_create(client, &wp_viewporter_interface, (int)version, id);
    wl_resource_set_implementation(resource, &viewporter_implementation, NULL, NULL);
}

/* ---- wp_fractional_scale_manager_v1 ---- */

static const struct wp_fractional_scale_v1_interface fractional_scale_implementation = { .destroy = destroy_resource };

/* The surface is not stored, as all surfaces are given the same scale. */
static void get_fractional_scale(
    struct wl_client* client, struct wl_resource* resource, uint32_t id, struct wl_resource* surface)
{
    (void)surface;
    struct wl_resource* fractional
        = wl_resource_create(client, &wp_fractional_scale_v1_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(fractional, &fractional_scale_implementation, NULL, unlink_resource);
    wl_list_insert(&fractional_scales, wl_resource_get_link(fractional));
    /* Sent on creation, so that a client can know the scale before it draws its first buffer. */
    wp_fractional_scale_v1_send_preferred_scale(fractional, preferred_scale);
}

static const struct wp_fractional_scale_manager_v1_interface fractional_scale_manager_implementation
    = { .destroy = destroy_resource, .get_fractional_scale = get_fractional_scale };

static void bind_fractional_scale_manager(struct wl_client* client, void* data, uint32_t version, uint32_t id)
{
    (void)data;
    struct wl_resource* resource
        = wl_resource_create(client, &wp_fractional_scale_manager_v1_interface, (int)version, id);
    wl_resource_set_implementation(resource, &fractional_scale_manager_implementation, NULL, NULL);
}

/* ---- commands ---- */

/* Files are named on the command line, so their names are shorter than a line of it. */
enum { longest_path = 4095 };

/* Writes through a stream to PATH.part, then renames it to PATH. */
static void part_name(const char* path, char (*part)[longest_path + sizeof ".part"])
{
    /* Taking a pointer to the whole array keeps its size known to sizeof. The longest path fits
       exactly: 4095 characters, 5 for the suffix and the terminating null make 4101. */
    snprintf(*part, sizeof *part, "%s.part", path);
}

/* Returns null after reporting a failure. Otherwise the caller must hand the stream to close_part
   with the same path, or the file never gets its final name. */
static FILE* open_part(const char* path)
{
    char part[longest_path + sizeof ".part"];
    part_name(path, &part);
    FILE* file = fopen(part, "wb");
    if (!file)
        fprintf(stderr, "fractional_compositor: cannot write %s\n", part);
    return file;
}

static void close_part(FILE* file, const char* path)
{
    char part[longest_path + sizeof ".part"];
    part_name(path, &part);
    /* fclose comes first because it writes out what is still buffered and may fail in doing so;
       the rename is then skipped, and no incomplete file appears under the final name. */
    if (fclose(file) != 0 || rename(part, path) != 0)
        fprintf(stderr, "fractional_compositor: cannot write %s\n", path);
}

static void write_shot(const struct surface* surface, const char* path)
{
    /* Covers a missing window, a lost role or surface, and a surface without a buffer. No file is
       made then, so a test waiting for one has to give up by itself. */
    if (!surface || !surface->pixels) {
        fprintf(stderr, "fractional_compositor: no buffer to write to %s\n", path);
        return;
    }
    FILE* file = open_part(path);
    if (!file)
        return;
    fprintf(file, "P6\n%d %d\n255\n", surface->width, surface->height);
    const size_t count = (size_t)surface->width * (size_t)surface->height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = surface->pixels[i];
        /* PPM wants red, green and blue in that order, and the top byte is dropped: 0xFF336699 is
           written as 33 66 99. Shifting the word, not reading its bytes, makes this independent of
           byte order. */
        const unsigned char rgb[3]
            = { (unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8), (unsigned char)pixel };
        fwrite(rgb, 1, 3, file);
    }
    close_part(file, path);
}

/* Unlike write_shot, writes a file even for a window that does not exist, with just the lines that
   apply. The toplevels line is always there, so a test can wait for a dialog to open or for the
   count to reach 0. */
static void write_state(const struct toplevel* toplevel, const char* path)
{
    FILE* file = open_part(path);
    if (!file)
        return;
    const struct surface* surface = toplevel && toplevel->role ? toplevel->role->surface : NULL;
    if (toplevel) {
        fprintf(file, "title %s\napp_id %s\n", toplevel->title ? toplevel->title : "",
            toplevel->app_id ? toplevel->app_id : "");
        fprintf(file, "min_size %d %d\nmax_size %d %d\n", toplevel->min_width, toplevel->min_height,
            toplevel->max_width, toplevel->max_height);
    }
    if (surface) {
        fprintf(file, "buffer %d %d\nbuffer_scale %d\n", surface->width, surface->height, surface->buffer_scale);
        fprintf(file, "destination %d %d\ncommits %d\n", surface->destination_width, surface->destination_height,
            surface->commits);
    }
    fprintf(file, "toplevels %d\n", wl_list_length(&toplevels));
    close_part(file, path);
}

static void run_command(char* line)
{
    char argument[longest_path + 1];
    double x, y;
    /* Stays 1, the first window, where the command leaves N out: sscanf then converts one item
       less and does not touch it. That is why the tests below accept the smaller count. */
    int n = 1;
    unsigned scale;
    /* The width of 4095 must match longest_path, with one more byte in the array for the null. %s
       stops at white space, so a file name can't contain any. */
    if (sscanf(line, "shot %4095s %d", argument, &n) >= 1) {
        struct toplevel* toplevel = nth_toplevel(n);
        write_shot(toplevel && toplevel->role ? toplevel->role->surface : NULL, argument);
    } else if (sscanf(line, "state %4095s %d", argument, &n) >= 1) {
        write_state(nth_toplevel(n), argument);
    } else if (sscanf(line, "click %lf %lf %d", &x, &y, &n) >= 2) {
        struct toplevel* toplevel = nth_toplevel(n);
        if (toplevel && toplevel->role && toplevel->role->surface)
            click(toplevel->role->surface, x, y);
        else
            fprintf(stderr, "fractional_compositor: no window %d to click\n", n);
    } else if (sscanf(line, "scale %u", &scale) == 1) {
        /* Stored as well as sent, so that surfaces made later start with the new scale. */
        preferred_scale = scale;
        struct wl_resource* fractional;
        wl_resource_for_each(fractional, &fractional_scales)
            wp_fractional_scale_v1_send_preferred_scale(fractional, scale);
    } else if (strcmp(line, "close") == 0) {
        /* A request, not a kill: the client decides whether to close, and the toplevel stays
           listed until it destroys it. */
        if (nth_toplevel(1))
            xdg_toplevel_send_close(nth_toplevel(1)->resource);
    } else {
        fprintf(stderr, "fractional_compositor: no such command: %s\n", line);
    }
    /* Events are queued for each client until flushed, so this sends them off as soon as the
       command is done. */
    wl_display_flush_clients(display);
}

/* Called when stdin has something to read. A read may bring part of a line or several at once, so
   complete lines are run and the rest is held for the next call. */
static int read_commands(int fd, uint32_t mask, void* data)
{
    (void)mask, (void)data;
    static char buffer[8192];
    static size_t held;
    /* There is always room for at least one byte, as a full buffer is emptied below. A read of
       zero bytes would otherwise look like the end of stdin. */
    const ssize_t got = read(fd, buffer + held, sizeof buffer - 1 - held);
    /* End of input or a failed read ends wl_display_run in main. A last line without a newline is
       not run. */
    if (got <= 0) {
        wl_display_terminate(display);
        return 0;
    }
    held += (size_t)got;
    char* start = buffer;
    char* end;
    /* Each newline is overwritten with a null, so run_command gets the line in place without a
       copy. */
    while ((end = memchr(start, '\n', held - (size_t)(start - buffer)))) {
        *end = '\0';
        run_command(start);
        start = end + 1;
    }
    held -= (size_t)(start - buffer);
    /* After "scale 180\nclo" the first 10 bytes have been run and the 3 of "clo" move to the
       front, where the next read continues them. memmove is needed because the two ranges may
       overlap. */
    memmove(buffer, start, held);
    if (held == sizeof buffer - 1)
        held = 0; /* a line too long for any command */
    return 0;
}

int main(int argc, char** argv)
{
    char* end = NULL;
    const long scale = argc == 2 ? strtol(argv[1], &end, 10) : 0;
    /* argc is tested first, since end is null without an argument. "180x" fails because end stops
       at the x, an empty argument because it gives 0. The largest scale is 1920, which is 16
       times. */
    if (argc != 2 || *end != '\0' || scale < 1 || scale > 120 * 16) {
        fprintf(stderr, "usage: fractional_compositor SCALE (in 120ths)\n");
        return 2;
    }
    preferred_scale = (uint32_t)scale;
    /* The lists must be initialized before a client can be served, as an insert into a zeroed list
       head would follow null pointers. */
    wl_list_init(&toplevels);
    wl_list_init(&fractional_scales);
    wl_list_init(&pointers);

    display = wl_display_create();
    /* Tries names in turn until one is free, so several compositors can run side by side; the name
       chosen is printed below. */
    const char* socket = display ? wl_display_add_socket_auto(display) : NULL;
    if (!socket) {
        fprintf(stderr, "fractional_compositor: no socket in XDG_RUNTIME_DIR\n");
        return 1;
    }
    /* The number is the highest version offered. At 4, clients can't send the offset request,
       which came with version 5. */
    wl_global_create(display, &wl_compositor_interface, 4, NULL, bind_compositor);
    /* Offers the two formats that every compositor must support, both with 32 bits a pixel, which
       is what keep_buffer's four bytes a pixel rely on. */
    wl_display_init_shm(display);
    wl_global_create(display, &wl_seat_interface, 5, NULL, bind_seat);
    wl_global_create(display, &xdg_wm_base_interface, 2, NULL, bind_wm_base);
    wl_global_create(display, &zxdg_decoration_manager_v1_interface, 1, NULL, bind_decoration_manager);
    wl_global_create(display, &wp_viewporter_interface, 1, NULL, bind_viewporter);
    wl_global_create(display, &wp_fractional_scale_manager_v1_interface, 1, NULL, bind_fractional_scale_manager);
    struct wl_event_source* commands = wl_event_loop_add_fd(
        wl_display_get_event_loop(display), STDIN_FILENO, WL_EVENT_READABLE, read_commands, NULL);
    printf("ready %s\n", socket);
    /* Output to a pipe is buffered in full, so without this the test would wait for the name while
       the compositor waits for clients. */
    fflush(stdout);
    wl_display_run(display);
    wl_event_source_remove(commands);
    /* wl_display_destroy does not disconnect clients. Doing it first runs the destructors above,
       which free the surfaces and windows, while the display still exists. */
    wl_display_destroy_clients(display);
    wl_display_destroy(display);
    return 0;
}

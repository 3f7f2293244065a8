/* What both X11 floor clients do around their one image: connect, make a window of a fixed size
 * with no background (the server paints nothing of its own in it) and map it, then put the image
 * on each Expose, in whole rows, as many to a request as one may carry, until the connection
 * ends. Plain C and libxcb alone, included by each client (one translation unit each). */
#pragma once

#include <xcb/xcb.h>

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

struct floor_window {
    xcb_connection_t* c;
    xcb_window_t window;
    xcb_gcontext_t gc;
};

/* Connects and maps a window of width x height, flushed so that the server maps it while the
 * caller goes on. 0 on success. */
static int floor_window_open(struct floor_window* w, int width, int height)
{
    w->c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(w->c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(w->c)).data;
    w->window = xcb_generate_id(w->c);
    uint32_t values[] = { XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE };
    xcb_create_window(w->c, XCB_COPY_FROM_PARENT, w->window, screen->root, 0, 0, (uint16_t)width, (uint16_t)height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    w->gc = xcb_generate_id(w->c);
    xcb_create_gc(w->c, w->gc, w->window, 0, NULL);
    xcb_map_window(w->c, w->window);
    xcb_flush(w->c);
    return 0;
}

/* Puts pixels (width x height, rows of width, 0x00RRGGBB) at the window's top left on each
 * Expose until the connection ends, then disconnects. */
static void floor_window_show(struct floor_window* w, const uint32_t* pixels, int width, int height)
{
    size_t max_bytes = (size_t)xcb_get_maximum_request_length(w->c) * 4 - 64;
    int rows_per_request = (int)(max_bytes / ((size_t)width * 4));
    if (rows_per_request < 1)
        rows_per_request = 1;
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(w->c))) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            for (int y = 0; y < height; y += rows_per_request) {
                int rows = height - y < rows_per_request ? height - y : rows_per_request;
                xcb_put_image(w->c, XCB_IMAGE_FORMAT_Z_PIXMAP, w->window, w->gc, (uint16_t)width, (uint16_t)rows, 0,
                    (int16_t)y, 0, 24, (uint32_t)rows * width * 4, (const uint8_t*)(pixels + (size_t)y * width));
            }
            xcb_flush(w->c);
        }
        free(event);
    }
    xcb_disconnect(w->c);
}

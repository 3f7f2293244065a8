/* The least a program can do to show a window of the viewer's size: map it and put one ready
 * image into it on each Expose. Its start-up is the floor that no real program goes below, so
 * the viewer's figures are shown against it. Plain C and libxcb alone, so that nothing but the
 * display's own cost is in it.
 *
 *   floor_client [WIDTH HEIGHT]     (default 639 478, the viewer's window at 96 dpi)
 */
#include <xcb/xcb.h>

#include <stdint.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    int width = argc > 2 ? atoi(argv[1]) : 639;
    int height = argc > 2 ? atoi(argv[2]) : 478;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return 2;

    /* Made before connecting: the floor measures the display's cost, not a drawing's. */
    uint32_t* pixels = malloc((size_t)width * height * 4);
    if (!pixels)
        return 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(size_t)y * width + x] = (uint32_t)(((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40);

    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    uint32_t values[] = { XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, (uint16_t)width, (uint16_t)height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, NULL);
    xcb_map_window(c, window);
    xcb_flush(c);

    /* Whole rows per request, as many as one request may carry. */
    size_t max_bytes = (size_t)xcb_get_maximum_request_length(c) * 4 - 64;
    int rows_per_request = (int)(max_bytes / ((size_t)width * 4));
    if (rows_per_request < 1)
        rows_per_request = 1;
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            for (int y = 0; y < height; y += rows_per_request) {
                int rows = height - y < rows_per_request ? height - y : rows_per_request;
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, (uint16_t)width, (uint16_t)rows, 0, (int16_t)y,
                    0, 24, (uint32_t)rows * width * 4, (const uint8_t*)(pixels + (size_t)y * width));
            }
            xcb_flush(c);
        }
        free(event);
    }
    xcb_disconnect(c);
    free(pixels);
    return 0;
}

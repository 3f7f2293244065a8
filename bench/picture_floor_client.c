/* The least client that shows the viewer's picture decoding it at run time: the floor client's
 * window and put, with the program's own JPEG decoded (and above 96 dpi enlarged) by the
 * program's decoder call and scaler. It maps the window first and decodes while the server maps
 * it, as the least such client would. The viewer itself shows the pixels its build decoded, so
 * against it the viewer's figures show what that saves.
 *
 *   picture_floor_client [WIDTH HEIGHT [PICTURE_WIDTH PICTURE_HEIGHT]]
 *       (default 639 478, the viewer's window at 96 dpi, and the picture at its own size; the
 *       picture is put whole at the top left and the window clips it, as the viewer's is)
 */
#include "floor_picture.h"

#include <xcb/xcb.h>

#include <stdint.h>
#include <stdlib.h>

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
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || picture_width <= 0 || picture_height <= 0
        || picture_width > 8192 || picture_height > 8192)
        return 2;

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

    /* Decoded while the server maps the window. */
    uint32_t* pixels = malloc((size_t)picture_width * picture_height * 4);
    if (!pixels || floor_picture_decode(pixels, picture_width, picture_height, picture_width) != 0)
        return 1;

    /* Whole rows per request, as many as one request may carry. */
    size_t max_bytes = (size_t)xcb_get_maximum_request_length(c) * 4 - 64;
    int rows_per_request = (int)(max_bytes / ((size_t)picture_width * 4));
    if (rows_per_request < 1)
        rows_per_request = 1;
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            for (int y = 0; y < picture_height; y += rows_per_request) {
                int rows = picture_height - y < rows_per_request ? picture_height - y : rows_per_request;
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, (uint16_t)picture_width, (uint16_t)rows, 0,
                    (int16_t)y, 0, 24, (uint32_t)rows * picture_width * 4,
                    (const uint8_t*)(pixels + (size_t)y * picture_width));
            }
            xcb_flush(c);
        }
        free(event);
    }
    xcb_disconnect(c);
    free(pixels);
    return 0;
}

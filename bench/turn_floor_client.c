/* The least a program can do to turn a page: on a click, put a ready page of the same number of
 * pixels as the viewer's turn draws, in one shared-memory request that the server reads in
 * place, and wait for nothing. A click on the window's left half shows one page, on the right
 * half the other, as the viewer's first topic and its History do. Its turns, timed by
 * bench/first_frame --turns as the viewer's are, are the floor of a page turn on that display:
 * what is left of a turn once nothing is composed and nothing waits for the server.
 *
 *   turn_floor_client WIDTH HEIGHT PIXELS    (PIXELS: what a turn puts, in whole rows from the top)
 */
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <stdint.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    int width = atoi(argv[1]), height = atoi(argv[2]);
    long pixels = atol(argv[3]);
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || pixels <= 0)
        return 2;
    int rows = (int)((pixels + width - 1) / width);
    if (rows > height)
        rows = height;

    /* Both pages made before connecting, side by side in one segment that the server reads. */
    size_t page = (size_t)width * height;
    int id = shmget(IPC_PRIVATE, page * 2 * 4, IPC_CREAT | 0600);
    if (id < 0)
        return 1;
    uint32_t* pages = shmat(id, NULL, 0);
    shmctl(id, IPC_RMID, NULL);
    if (pages == (void*)-1)
        return 1;
    for (size_t i = 0; i < page; ++i) {
        uint32_t x = (uint32_t)(i % (size_t)width), y = (uint32_t)(i / (size_t)width);
        pages[i] = ((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40;
        pages[page + i] = pages[i] ^ 0xffffff;
    }

    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    uint32_t values[] = { XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, (uint16_t)width, (uint16_t)height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, NULL);
    xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_shm_attach(c, segment, (uint32_t)id, 1);
    xcb_map_window(c, window);
    xcb_flush(c);

    int shown = 0;
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        int type = event->response_type & 0x7f, put_rows = 0;
        if (type == XCB_EXPOSE) {
            put_rows = height;
        } else if (type == XCB_BUTTON_PRESS) {
            shown = ((xcb_button_press_event_t*)event)->event_x >= width / 2;
            put_rows = rows;
        }
        if (put_rows > 0) {
            xcb_shm_put_image(c, window, gc, (uint16_t)width, (uint16_t)height, 0, 0, (uint16_t)width,
                (uint16_t)put_rows, 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment,
                (uint32_t)((size_t)shown * page * 4));
            xcb_flush(c);
        }
        free(event);
    }
    xcb_disconnect(c);
    return 0;
}

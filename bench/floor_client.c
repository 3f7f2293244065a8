/* The least an X11 client can do to show a window of the viewer's size, the floor the viewer's
 * start-up is measured against. Every step is one the viewer must take too, and none waits for
 * the server where it need not:
 *   - it connects (the setup reply is the one wait no client avoids), then creates and maps the
 *     window (and asks for MIT-SHM's opcode) in the same write, so that the server maps while it
 *     goes on;
 *   - it draws the window in bands of 64 rows, each put as soon as it is drawn (the first once the
 *     window is exposed), while the server copies the one before.
 * It is built twice from this file, as the two ways of sending the bands are each the faster at
 * some sizes: floor_client puts them with MIT-SHM from the two halves of one small shared-memory
 * segment, drawing into a half again once the server says it has read it (its completion
 * event); floor_client_socket (FLOOR_SOCKET) sends them in put-image requests from one small
 * buffer, and needs neither libxcb-shm nor the extension's answer. The bench takes the faster of
 * the two at each density as the floor. A segment of the whole window put at once is slower than
 * both: its pages, touched once each, cost more to fault in than the server's copy of them
 * takes, and the server copies nothing until the last pixel is drawn (bench/HISTORY.md has the
 * figures). Bands of 64 rows were the fastest of 8 to 128 at 96 and 192 dpi.
 * The server paints no background of its own (none is set), so the bands are the only drawing.
 * Plain C and libxcb (with libxcb-shm) alone, so that nothing but the display's own cost is in it.
 *
 *   floor_client [WIDTH HEIGHT]     (default 639 478, the viewer's window at 96 dpi)
 */
#include <xcb/xcb.h>
#ifndef FLOOR_SOCKET
#include <sys/shm.h>
#include <xcb/shm.h>
#endif

#include <stdint.h>
#include <stdlib.h>

enum { band_rows = 64 };

/* Waits for the next event; notes an Expose, and a completion as its half being free again.
 * 0 when the connection has ended or the server refused a request. */
static int next_event(xcb_connection_t* c, uint8_t completion, size_t half_bytes, int* exposed, int* busy)
{
    xcb_generic_event_t* event = xcb_wait_for_event(c);
    if (!event)
        return 0;
    int type = event->response_type & 0x7f;
    if (type == XCB_EXPOSE)
        *exposed = 1;
#ifndef FLOOR_SOCKET
    else if (type == completion)
        busy[((xcb_shm_completion_event_t*)event)->offset >= half_bytes] = 0;
#else
    (void)completion, (void)half_bytes, (void)busy;
#endif
    free(event);
    return type != 0;
}

int main(int argc, char** argv)
{
    int width = argc > 2 ? atoi(argv[1]) : 639;
    int height = argc > 2 ? atoi(argv[2]) : 478;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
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
#ifndef FLOOR_SOCKET
    xcb_prefetch_extension_data(c, &xcb_shm_id);
#endif
    xcb_flush(c);

    size_t half_bytes = (size_t)width * band_rows * 4;
#ifndef FLOOR_SOCKET
    /* Marked for removal at once (Linux lets the server attach it still), so that no run
     * leaves a segment behind. */
    int id = shmget(IPC_PRIVATE, 2 * half_bytes, IPC_CREAT | 0600);
    if (id < 0)
        return 1;
    uint8_t* scratch = shmat(id, NULL, 0);
    shmctl(id, IPC_RMID, NULL);
    if (scratch == (void*)-1)
        return 1;
    xcb_shm_seg_t segment = xcb_generate_id(c);
#else
    /* The request copies the band into the socket, so one buffer is drawn into again at once. */
    uint8_t* scratch = malloc(half_bytes);
    if (!scratch)
        return 1;
#endif
    uint8_t completion = 0;

    int exposed = 0, busy[2] = { 0, 0 };
    for (int top = 0, half = 0; top < height; top += band_rows) {
        while (busy[half])
            if (!next_event(c, completion, half_bytes, &exposed, busy))
                return 1;
        int rows = height - top < band_rows ? height - top : band_rows;
        uint32_t* pixels = (uint32_t*)(scratch + half * half_bytes);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                pixels[(size_t)y * width + x] = (uint32_t)(((x & 0xff) << 16) | (((top + y) & 0xff) << 8) | 0x40);
#ifndef FLOOR_SOCKET
        if (top == 0) {
            /* The extension's answer, asked for with the window, has come meanwhile. */
            const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
            if (!shm || !shm->present)
                return 1;
            completion = (uint8_t)(shm->first_event + XCB_SHM_COMPLETION);
            xcb_shm_attach(c, segment, (uint32_t)id, 1);
        }
#endif
        while (!exposed)
            if (!next_event(c, completion, half_bytes, &exposed, busy))
                return 1;
#ifndef FLOOR_SOCKET
        xcb_shm_put_image(c, window, gc, (uint16_t)width, (uint16_t)rows, 0, 0, (uint16_t)width, (uint16_t)rows, 0,
            (int16_t)top, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, segment, (uint32_t)(half * half_bytes));
        busy[half] = 1;
        half ^= 1;
#else
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, (uint16_t)width, (uint16_t)rows, 0, (int16_t)top, 0, 24,
            (uint32_t)(rows * width * 4), (const uint8_t*)pixels);
#endif
        xcb_flush(c);
    }
    /* Drawn; nothing more to do until the connection ends (the bench's server exposes the
     * window only once). */
    while (next_event(c, completion, half_bytes, &exposed, busy)) { }
    xcb_disconnect(c);
    return 0;
}

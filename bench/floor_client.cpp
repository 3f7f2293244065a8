// The least a program can do to show a window of the viewer's size: map it and put one ready
// image into it on each Expose. Its start-up is the floor that no real program goes below, so
// the viewer's figures are shown against it.

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int width = 639;
constexpr int height = 478;

} // namespace

int main()
{
    // Made before connecting: the floor measures the display's cost, not a drawing's.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(((x & 0xff) << 16) | ((y & 0xff) << 8) | 0x40);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t window = xcb_generate_id(c);
    std::uint32_t values[] = { XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, height, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);

    // Whole rows per request, as many as one request may carry.
    std::size_t max_bytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
    int rows_per_request = std::max(1, static_cast<int>(max_bytes / (width * 4)));
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE) {
            for (int y = 0; y < height; y += rows_per_request) {
                int rows = std::min(rows_per_request, height - y);
                xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, width, static_cast<std::uint16_t>(rows), 0,
                    static_cast<std::int16_t>(y), 0, 24, static_cast<std::uint32_t>(rows) * width * 4,
                    reinterpret_cast<const std::uint8_t*>(pixels.data() + static_cast<std::size_t>(y) * width));
            }
            xcb_flush(c);
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}

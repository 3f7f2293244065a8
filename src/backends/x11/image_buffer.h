#pragma once

#include "backends/software/pixel_buffer.h"
#include "backends/software/pixel_format.h"
#include "backends/x11/xcb_library.h"
#include "form/geometry.h"

#include <cstdint>
#include <vector>

namespace form::x11 {

// Pixels in the client that the server can put on a window: shared memory where the server
// offers it (the server reads them in place), else plain memory sent in strips of whole rows.
// The pixels are 0x00RRGGBB words; where the window's visual stores pixels otherwise, each part
// put is converted on its way, into shared memory of its own, and the words stay in plain memory.
class ImageBuffer {
public:
    ImageBuffer(
        xcb_connection_t* connection, bool shared, std::size_t pixels, const software::PixelConverter& converter);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    // Writable at once; the server's attaching of shared memory is confirmed at the first put, so
    // the round trip overlaps whatever is painted into the buffer first.
    software::Pixel* data() { return m_data; }
    std::size_t size() const { return m_size; }
    // Puts part of an image that lies in this buffer on the drawable at dst.
    void put(xcb_drawable_t drawable, xcb_gcontext_t gc, software::PixelView image, PixelRect part, Point dst);

    // Whether the server takes shared memory; asked before any request of the extension, since
    // a request the server lacks would close the connection.
    static bool server_has_shm(xcb_connection_t* connection);

    // Whether the server could attach the shared memory, asked once (a round trip): called after
    // the first painting, its answer has come by then.
    void confirm_attached();
    // Whether the server reads the pixels in place, so that they must stay as they are until it
    // has handled the put; known from the first put on.
    bool server_reads_in_place() const { return m_attached; }

private:
    void put_strips(xcb_drawable_t drawable, xcb_gcontext_t gc, software::PixelView image, PixelRect part, Point dst);

    xcb_connection_t* m_connection;
    const software::PixelConverter& m_converter;
    std::size_t m_size;
    software::Pixel* m_data = nullptr;
    std::uint32_t m_segment = 0;
    void* m_shm_address = nullptr;
    std::vector<software::Pixel> m_plain;
    // The image in the visual's format: in the shared memory, a pixel's four bytes hold its
    // converted form, rows padded as the server expects; converted strips go by request.
    std::uint8_t* m_converted = nullptr;
    std::vector<std::uint8_t> m_strip;
    bool m_attached = false; // the server reads the shared memory in place
    bool m_attach_pending = false;
    xcb_void_cookie_t m_attach_cookie {};
};

} // namespace form::x11

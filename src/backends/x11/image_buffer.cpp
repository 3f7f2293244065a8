#include "backends/x11/image_buffer.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

namespace form::x11 {

bool ImageBuffer::server_has_shm(xcb_connection_t* connection)
{
    // The extension being there is enough, and costs no round trip of its own (the connection
    // asked for it with its first request): every version attaches and puts, and a server that
    // cannot reach our memory fails the attach, which is checked. Without libxcb-shm the
    // extension's id is not there to ask for (nor its requests to send).
    if (!xcb_shm_id)
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    return extension && extension->present;
}

ImageBuffer::ImageBuffer(
    xcb_connection_t* connection, bool shared, std::size_t pixels, const software::PixelConverter& converter)
    : m_connection(connection)
    , m_converter(converter)
    , m_size(pixels)
{
    std::size_t bytes = std::max<std::size_t>(pixels, 1) * sizeof(software::Pixel);
    if (shared) {
        int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id >= 0) {
            void* address = shmat(id, nullptr, 0);
            if (address != reinterpret_cast<void*>(-1)) {
                m_segment = xcb_generate_id(connection);
                m_attach_cookie = xcb_shm_attach_checked(connection, m_segment, static_cast<std::uint32_t>(id), 0);
                // A request with a reply right behind it, sent at once: by the time the attach
                // is checked (once the picture is decoded into the segment) that reply is back
                // and shows the attach passed, so the check waits for no round trip of its own.
                xcb_discard_reply(connection, xcb_get_input_focus(connection).sequence);
                xcb_flush(connection);
                m_attach_pending = true;
                m_attached = true;
                m_shm_address = address;
            }
            // Marked for removal at once: the segment goes when both sides detach, even if we crash.
            shmctl(id, IPC_RMID, nullptr);
        }
    }
    if (m_shm_address && converter.is_identity()) {
        m_data = static_cast<software::Pixel*>(m_shm_address);
    } else {
        m_plain.assign(pixels, 0);
        m_data = m_plain.data();
        m_converted = static_cast<std::uint8_t*>(m_shm_address);
    }
}

void ImageBuffer::confirm_attached()
{
    if (!m_attach_pending)
        return;
    m_attach_pending = false;
    xcb_generic_error_t* error = xcb_request_check(m_connection, m_attach_cookie);
    if (!error)
        return;
    // The server cannot reach our memory (another machine, say): the pixels stay where they are
    // and go by request instead.
    std::free(error);
    m_attached = false;
}

ImageBuffer::~ImageBuffer()
{
    confirm_attached();
    if (!m_shm_address)
        return;
    if (m_attached && !xcb_connection_has_error(m_connection))
        xcb_shm_detach(m_connection, m_segment);
    shmdt(m_shm_address);
}

void ImageBuffer::put(xcb_drawable_t drawable, xcb_gcontext_t gc, software::PixelView image, PixelRect part, Point dst)
{
    part = intersect(part, PixelRect { 0, 0, image.width, image.height });
    if (part.empty())
        return;
    confirm_attached();
    if (!m_attached) {
        put_strips(drawable, gc, image, part, dst);
        return;
    }
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    auto s16 = [](int v) { return static_cast<std::int16_t>(v); };
    // A pixel's place in the converted memory is four bytes per pixel before it, as in the
    // words: an image's padded rows of at most four bytes a pixel stay within its own stretch.
    auto offset = static_cast<std::uint32_t>((image.data - m_data) * sizeof(software::Pixel));
    if (m_converted) {
        software::PixelView whole { image.data, image.stride, image.height, image.stride };
        m_converter.convert(whole, part, m_converted + offset);
    }
    xcb_shm_put_image(m_connection, drawable, gc, u16(image.stride), u16(image.height), u16(part.left), u16(part.top),
        u16(part.width()), u16(part.height()), s16(dst.x), s16(dst.y),
        static_cast<std::uint8_t>(m_converter.format().depth), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_segment, offset);
}

void ImageBuffer::put_strips(
    xcb_drawable_t drawable, xcb_gcontext_t gc, software::PixelView image, PixelRect part, Point dst)
{
    // Strips of whole rows that fit in one request; the request copies them, so the strip is reused.
    const software::PixelFormat& format = m_converter.format();
    const std::size_t row_bytes = format.row_bytes(part.width());
    std::size_t max_bytes = static_cast<std::size_t>(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    int rows_per_strip = std::max(1, static_cast<int>(max_bytes / row_bytes));
    for (int y = part.top; y < part.bottom; y += rows_per_strip) {
        int rows = std::min(rows_per_strip, part.bottom - y);
        m_strip.assign(row_bytes * static_cast<std::size_t>(rows), 0);
        software::PixelView strip { image.row(y) + part.left, part.width(), rows, image.stride };
        m_converter.convert(strip, { 0, 0, part.width(), rows }, m_strip.data());
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, static_cast<std::uint16_t>(part.width()),
            static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(dst.x),
            static_cast<std::int16_t>(dst.y + (y - part.top)), 0, static_cast<std::uint8_t>(format.depth),
            static_cast<std::uint32_t>(m_strip.size()), m_strip.data());
    }
}

} // namespace form::x11

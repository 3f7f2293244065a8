#include "backends/x11/band_scratch.h"

#include <cstdlib>

namespace form::x11 {

BandScratch::BandScratch(
    xcb_connection_t* connection, bool shared, std::size_t pixels_per_half, const software::PixelConverter& converter)
    : m_connection(connection)
    , m_half_size(pixels_per_half)
    , m_buffer(connection, shared, 2 * pixels_per_half, converter)
{
}

software::PixelView BandScratch::reserve(int width, int rows)
{
    std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
    if (m_used + pixels > m_half_size)
        finish();
    wait_until_read(m_half);
    software::Pixel* data = m_buffer.data() + static_cast<std::size_t>(m_half) * m_half_size + m_used;
    m_used += pixels;
    return { data, width, rows, width };
}

void BandScratch::put(xcb_drawable_t drawable, xcb_gcontext_t gc, software::PixelView image, Point dst)
{
    m_buffer.put(drawable, gc, image, { 0, 0, image.width, image.height }, dst);
}

void BandScratch::finish()
{
    if (m_used == 0)
        return;
    // Known by now, from the first put: memory sent by request is copied on its way and can be
    // written again at once.
    if (m_buffer.server_reads_in_place()) {
        m_read_cookies[static_cast<std::size_t>(m_half)] = xcb_get_input_focus(m_connection);
        m_being_read[static_cast<std::size_t>(m_half)] = true;
    }
    xcb_flush(m_connection);
    m_half ^= 1;
    m_used = 0;
}

void BandScratch::wait_until_read(int half)
{
    auto index = static_cast<std::size_t>(half);
    if (!m_being_read[index])
        return;
    m_being_read[index] = false;
    // The server handles requests in order: its reply comes after the puts before it are done.
    std::free(xcb_get_input_focus_reply(m_connection, m_read_cookies[index], nullptr));
}

} // namespace form::x11

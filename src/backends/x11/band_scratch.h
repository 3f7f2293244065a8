#pragma once

#include "backends/software/pixel_buffer.h"
#include "backends/software/pixel_format.h"
#include "backends/x11/image_buffer.h"
#include "backends/x11/xcb_library.h"
#include "form/geometry.h"

#include <array>
#include <cstddef>

namespace form::x11 {

// Where a change is composed on its way to the window: a few rows of pixels in two halves, so
// that the server reads what was put from one half while the next pieces are composed in the
// other. Through shared memory the server reads a half in place, so a half is written again
// only once the server has handled the last put from it: a request with a reply follows that
// put, and its reply has mostly come by the time the other half is full.
class BandScratch {
public:
    BandScratch(xcb_connection_t* connection, bool shared, std::size_t pixels_per_half,
        const software::PixelConverter& converter);

    std::size_t half_size() const { return m_half_size; }
    // Room for an image of width by rows pixels, rows at most half_size() / width: in the half
    // being filled, else in the other one once the server has read it.
    software::PixelView reserve(int width, int rows);
    // Puts an image reserved in the scratch on the drawable at dst.
    void put(xcb_drawable_t drawable, xcb_gcontext_t gc, software::PixelView image, Point dst);
    // Sends what was put; the half is not written again before the server has read it.
    void finish();

private:
    void wait_until_read(int half);

    xcb_connection_t* m_connection;
    std::size_t m_half_size;
    ImageBuffer m_buffer;
    int m_half = 0;         // the half being filled
    std::size_t m_used = 0; // pixels of it
    std::array<bool, 2> m_being_read {};
    std::array<xcb_get_input_focus_cookie_t, 2> m_read_cookies {};
};

} // namespace form::x11

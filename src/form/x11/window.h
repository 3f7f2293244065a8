#pragma once

#include "form/backend.h"
#include "form/form.h"
#include "form/software/font_engine.h"
#include "form/software/pixel_format.h"
#include "form/software/raster_painter.h"
#include "form/region.h"
#include "form/x11/connection.h"
#include "form/x11/image_buffer.h"

#include <xcb/xcb.h>

#include <memory>
#include <vector>

namespace form::x11 {

// The form's top-level window: fixed size, titled, with its icon and class. Its pixels come from
// the form's base layer, kept as it is shown in a buffer the server reads (through shared memory
// where it offers it): the picture, decoded into it once; and the rectangles that labels draw
// over, composed from the base in a small buffer of a few rows as they are needed.
class Window {
public:
    // A window with an owner is a dialog of it: window managers keep it above its owner.
    Window(Connection& connection, Form& form, const ProgramIdentity& identity, xcb_window_t owner = 0);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    xcb_window_t id() const { return m_window; }
    xcb_atom_t delete_atom() const { return m_wm_delete_window; }
    void map();

    // The work that can overlap the server's mapping of the window: the base layer is made the
    // first time, and the labels are laid out. Returns the area that changed since the last call.
    PixelRect compose();
    // Puts what changed on the screen.
    void update();
    // Puts part of the window on the screen, as after an Expose; what lies outside the form (a
    // window manager may make the window larger than asked) is painted plainly.
    void present(PixelRect area);
    // The window's size now, as the window manager has made it.
    void resized(int width, int height);

    // Where the client area lies on the screen (a round trip to the server).
    Point client_origin();
    // Measures text as the window paints it.
    TextMeasurer& measurer() { return m_painter; }

private:
    void set_properties(const ProgramIdentity& identity, xcb_window_t owner, Point position);
    void make_base();
    void present_composed(PixelRect area);
    void fill_outside_form(PixelRect area);

    Connection& m_connection;
    Form& m_form;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_gc = 0;
    xcb_atom_t m_wm_delete_window = 0;
    int m_width = 0; // the form's size
    int m_height = 0;
    int m_client_width = 0; // the window's size
    int m_client_height = 0;
    software::PixelConverter m_converter; // into the pixels of the window's visual
    std::uint32_t m_outside_pixel = 0;

    software::FontEngine m_fonts;
    software::RasterPainter m_painter;
    std::unique_ptr<ImageBuffer> m_base;
    software::PixelView m_base_view;
    Point m_base_origin;                    // the form pixel that the base's first pixel shows
    std::unique_ptr<ImageBuffer> m_scratch; // plain memory: each band is copied by its request
    std::vector<PixelRect> m_overlays;
    std::vector<RegionPiece> m_pieces;
};

} // namespace form::x11

#pragma once

#include "form/backend.h"
#include "form/form.h"
#include "form/software/font_engine.h"
#include "form/software/pixel_format.h"
#include "form/software/raster_painter.h"
#include "form/x11/connection.h"
#include "form/x11/image_buffer.h"

#include <xcb/xcb.h>

#include <memory>
#include <vector>

namespace form::x11 {

// The form's top-level window: fixed size, titled, with its icon and class. Its pixels are kept
// as they are shown in a frame the server reads (through shared memory where it offers it). A
// change is painted into the frame where it drew before and draws now, from the picture (decoded
// once into memory of its own) up, band by band, each band put on the screen once it is painted;
// an Expose puts the frame as it is.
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

    // The work that can overlap the server's mapping of the window: the picture is decoded the
    // first time, and what changed since the last call is painted into the frame (all of it, the
    // first time), for the next Expose to show.
    void compose();
    // Paints what changed and puts it on the screen.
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
    void make_frame();
    void paint_changes(bool show);
    void put(PixelRect area);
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
    std::unique_ptr<ImageBuffer> m_frame; // the form's pixels as the window shows them
    software::PixelView m_frame_view;
    software::Image m_backdrop; // the picture under everything, as decoded: what a repaint starts from
    std::vector<PixelRect> m_bands;
};

} // namespace form::x11

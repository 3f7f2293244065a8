#pragma once

#include "form/backend.h"
#include "form/form.h"
#include "backends/software/font_engine.h"
#include "backends/software/pixel_format.h"
#include "backends/software/raster_painter.h"
#include "form/dirty_region.h"
#include "backends/x11/band_scratch.h"
#include "backends/x11/connection.h"
#include "backends/x11/xcb_library.h"

#include <memory>
#include <vector>

namespace form::x11 {

// The form's top-level window: fixed size, titled, with its icon and class. The program keeps no
// copy of the window's pixels: what changed, and what an Expose asks for, is composed band by band
// in a small scratch (the picture's pixels, scaled from the build's where the density asks, then
// the labels over them), each band put on the screen once it is composed.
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

    // The work that can overlap the server's mapping of the window: the picture is made ready the
    // first time, and the labels that changed since the last call are laid out and measured,
    // their area kept for the next Expose or update to show.
    void compose();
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
    // Composes and puts all that is waiting to be shown.
    void show_pending();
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
    std::unique_ptr<BandScratch> m_scratch;
    bool m_base_made = false; // the picture made ready, the whole form to be shown
    DirtyRegion m_pending;    // what is to be shown next
    std::vector<PixelRect> m_bands;
};

} // namespace form::x11

#pragma once

#include "form/backend.h"
#include "form/form.h"
#include "form/software/font_engine.h"
#include "form/software/raster_painter.h"
#include "form/x11/connection.h"

#include <xcb/xcb.h>

#include <memory>
#include <vector>

namespace form::x11 {

// The form's top-level window: fixed size, titled, with its icon and class, painted from a back
// buffer in memory that is put on the screen through shared memory where the server offers it.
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

    // Paints what the form reports dirty into the back buffer; returns that area.
    PixelRect compose();
    // Composes and puts the result on the screen.
    void update();
    // Puts part of the back buffer on the screen again, as after an Expose.
    void present(PixelRect area);

private:
    void set_properties(const ProgramIdentity& identity, xcb_window_t owner, Point position);
    void create_back_buffer();
    void wait_until_presented();

    Connection& m_connection;
    Form& m_form;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_gc = 0;
    xcb_atom_t m_wm_delete_window = 0;
    int m_width = 0;
    int m_height = 0;

    // Shared memory when the server has it, a plain buffer sent in strips otherwise.
    std::uint32_t m_shm_segment = 0;
    void* m_shm_address = nullptr;
    std::vector<software::Pixel> m_plain_buffer;
    bool m_present_pending = false;
    xcb_get_input_focus_cookie_t m_present_cookie {};

    software::FontEngine m_fonts;
    std::unique_ptr<software::RasterPainter> m_painter;
};

} // namespace form::x11

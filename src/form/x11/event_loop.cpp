/*
 * Waits for X11 events one at a time and turns those of one window into form clicks, repaints or a
 * reason to stop. A left click reaches the form as a press and then a release, and the release is
 * where changes are shown and the form's error and `stop` are looked at. Exposures only copy
 * finished pixels, so the caller must have composed a frame before entering the loop.
 */
#include "form/x11/event_loop.h"

#include "form/double_click.h"

#include <cstdlib>
#include <memory>

namespace form::x11 {

namespace {

// Key events carry key codes, which differ between keyboards, so the loop asks Connection::is_key
// whether a code carries one of these symbols.
constexpr std::uint32_t keysym_f4 = 0xffc1;
constexpr std::uint32_t keysym_return = 0xff0d;
constexpr std::uint32_t keysym_escape = 0xff1b;

// xcb allocates events with malloc, so they need free, not delete.
struct EventFree {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventFree>;

} // namespace

LoopEnd dispatch_events(Connection& connection, Window& window, Form& form, const bool& stop, std::string& failure,
    Window* also_shown)
{
    DoubleClickDetector double_click;
    xcb_connection_t* c = connection.get();
    for (;;) {
        // Blocks until the server sends something: no timers, no polling, nothing to do idle.
        Event event(xcb_wait_for_event(c));
        // A null event means the connection has broken, and no further event can come.
        if (!event)
            throw DisplayError("lost the connection to display \"" + std::string(connection.display_name()) + "\"");
        // The top bit marks events sent by another client, as a window manager's close request is.
        // Without the mask those would match no case.
        switch (event->response_type & 0x7f) {
        case XCB_EXPOSE: {
            auto* e = reinterpret_cast<xcb_expose_event_t*>(event.get());
            // The event gives a size, the rectangle wants edges: x 10 and width 30 become left 10
            // and right 40.
            PixelRect area { e->x, e->y, e->x + e->width, e->y + e->height };
            if (e->window == window.id())
                window.present(area);
            else if (also_shown && e->window == also_shown->id())
                also_shown->present(area);
            break;
        }
        case XCB_BUTTON_PRESS: {
            auto* e = reinterpret_cast<xcb_button_press_event_t*>(event.get());
            if (e->event == window.id() && e->detail == XCB_BUTTON_INDEX_1) {
                Point p { e->event_x, e->event_y };
                form.press(p, double_click.is_second_press(p, e->time));
            }
            break;
        }
        case XCB_BUTTON_RELEASE: {
            auto* e = reinterpret_cast<xcb_button_release_event_t*>(event.get());
            if (e->event != window.id() || e->detail != XCB_BUTTON_INDEX_1)
                break;
            form.release({ e->event_x, e->event_y });
            // What the handler wrote is shown, also when it failed part-way.
            window.update();
            // The error is looked at before `stop`, so a handler that sets `stop` and then fails
            // still ends as HandlerFailed.
            if (auto error = form.take_untrapped_error()) {
                failure = *error;
                return LoopEnd::HandlerFailed;
            }
            if (stop)
                return LoopEnd::Stopped;
            break;
        }
        case XCB_KEY_PRESS: {
            // Alt+F4 closes the window also where no window manager does it for us; a dialog
            // also takes Enter and Escape.
            auto* e = reinterpret_cast<xcb_key_press_event_t*>(event.get());
            if (e->event != window.id())
                break;
            if ((e->state & XCB_MOD_MASK_1) && connection.is_key(e->detail, keysym_f4))
                return LoopEnd::Closed;
            // A second window to keep painted is also what marks this one as a dialog.
            if (also_shown && (connection.is_key(e->detail, keysym_return) || connection.is_key(e->detail, keysym_escape)))
                return LoopEnd::Closed;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* e = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (e->window == window.id() && e->format == 32 && e->data.data32[0] == window.delete_atom())
                return LoopEnd::Closed;
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event.get());
            if (e->window == window.id())
                return LoopEnd::Closed;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace form::x11

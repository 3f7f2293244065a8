#include "form/backend.h"
#include "form/double_click.h"
#include "form/x11/connection.h"
#include "form/x11/window.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace form {

namespace {

constexpr std::uint32_t keysym_f4 = 0xffc1;

struct EventFree {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventFree>;

void report(const ProgramIdentity& identity, const std::string& message)
{
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(identity.name.size()), identity.name.data(), message.c_str());
}

// Returns the exit status.
int dispatch_until_closed(x11::Connection& connection, Form& form, const ProgramIdentity& identity)
{
    form.set_density(Density(connection.dots_per_inch()));
    x11::Window window(connection, form, identity);
    window.map();
    // Compose the first frame while the server maps the window; the first Expose shows it.
    window.update();
    DoubleClickDetector double_click;
    xcb_connection_t* c = connection.get();
    for (;;) {
        // Blocks until the server sends something: no timers, no polling, nothing to do idle.
        Event event(xcb_wait_for_event(c));
        if (!event)
            throw x11::DisplayError("lost the connection to display \"" + std::string(connection.display_name()) + "\"");
        switch (event->response_type & 0x7f) {
        case XCB_EXPOSE: {
            auto* e = reinterpret_cast<xcb_expose_event_t*>(event.get());
            window.present({ e->x, e->y, e->x + e->width, e->y + e->height });
            break;
        }
        case XCB_BUTTON_PRESS: {
            auto* e = reinterpret_cast<xcb_button_press_event_t*>(event.get());
            if (e->detail == XCB_BUTTON_INDEX_1) {
                Point p { e->event_x, e->event_y };
                form.press(p, double_click.is_second_press(p, e->time));
            }
            break;
        }
        case XCB_BUTTON_RELEASE: {
            auto* e = reinterpret_cast<xcb_button_release_event_t*>(event.get());
            if (e->detail != XCB_BUTTON_INDEX_1)
                break;
            form.release({ e->event_x, e->event_y });
            // What the handler wrote is shown, also when it failed part-way.
            window.update();
            if (auto error = form.take_untrapped_error()) {
                report(identity, "run-time error: " + *error);
                return 1;
            }
            break;
        }
        case XCB_KEY_PRESS: {
            // Alt+F4 closes the window also where no window manager does it for us.
            auto* e = reinterpret_cast<xcb_key_press_event_t*>(event.get());
            if ((e->state & XCB_MOD_MASK_1) && connection.is_key(e->detail, keysym_f4))
                return 0;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* e = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (e->window == window.id() && e->format == 32 && e->data.data32[0] == window.delete_atom())
                return 0;
            break;
        }
        case XCB_DESTROY_NOTIFY:
            return 0;
        default:
            break;
        }
    }
}

} // namespace

int run(Form& form, const ProgramIdentity& identity)
{
    try {
        x11::Connection connection;
        return dispatch_until_closed(connection, form, identity);
    } catch (const x11::DisplayError& error) {
        report(identity, error.what());
    } catch (const std::exception& error) {
        report(identity, error.what());
    }
    return 1;
}

} // namespace form

#include "backends/x11/event_loop.h"

#include "backends/atspi/bridge.h"
#include "form/double_click.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace form::x11 {

namespace {

constexpr std::uint32_t keysym_f4 = 0xffc1;
constexpr std::uint32_t keysym_return = 0xff0d;
constexpr std::uint32_t keysym_escape = 0xff1b;

struct EventFree {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using Event = std::unique_ptr<xcb_generic_event_t, EventFree>;

template<typename Specific> const Specific& as(const xcb_generic_event_t& event)
{
    return reinterpret_cast<const Specific&>(event);
}

// What an event handler decides: go on dispatching (nothing), or end the loop so.
using Outcome = std::optional<SessionEnd>;
constexpr std::nullopt_t go_on = std::nullopt;

class Dispatcher final : public SessionHost {
public:
    Dispatcher(Connection& connection, Window& window, Form& form, Window* owner, atspi::Bridge* screen_reader)
        : m_connection(connection)
        , m_window(window)
        , m_form(form)
        , m_owner(owner)
        , m_screen_reader(screen_reader)
    {
    }

    // After any input: the session policy of the form runtime says what follows.
    Outcome after_input(bool close_requested = false) { return m_policy.after_input(close_requested); }

    void present() override { m_window.update(); }
    void announce() override
    {
        if (m_screen_reader)
            m_screen_reader->shown();
    }

    Outcome handle(const xcb_generic_event_t& event)
    {
        switch (event.response_type & 0x7f) {
        case XCB_EXPOSE: return on_expose(as<xcb_expose_event_t>(event));
        case XCB_CONFIGURE_NOTIFY: return on_configure(as<xcb_configure_notify_event_t>(event));
        case XCB_BUTTON_PRESS: return on_press(as<xcb_button_press_event_t>(event));
        case XCB_BUTTON_RELEASE: return on_release(as<xcb_button_release_event_t>(event));
        case XCB_KEY_PRESS: return on_key(as<xcb_key_press_event_t>(event));
        case XCB_CLIENT_MESSAGE: return on_client_message(as<xcb_client_message_event_t>(event));
        case XCB_DESTROY_NOTIFY: return on_destroy(as<xcb_destroy_notify_event_t>(event));
        case XCB_FOCUS_IN: return on_focus(as<xcb_focus_in_event_t>(event), true);
        case XCB_FOCUS_OUT: return on_focus(as<xcb_focus_out_event_t>(event), false);
        default: return go_on;
        }
    }

private:
    Outcome on_expose(const xcb_expose_event_t& e)
    {
        PixelRect area { e.x, e.y, e.x + e.width, e.y + e.height };
        if (e.window == m_window.id()) {
            m_window.present(area);
            // Assistive technology is looked for only once the first frame is on the screen.
            if (m_screen_reader && !std::exchange(m_first_frame_shown, true)) {
                xcb_flush(m_connection.get());
                m_screen_reader->start();
            }
        } else if (m_owner && e.window == m_owner->id())
            m_owner->present(area);
        return go_on;
    }

    // Some window managers enlarge the window whatever its size hints say.
    Outcome on_configure(const xcb_configure_notify_event_t& e)
    {
        if (e.window == m_window.id())
            m_window.resized(e.width, e.height);
        else if (m_owner && e.window == m_owner->id())
            m_owner->resized(e.width, e.height);
        return go_on;
    }

    Outcome on_press(const xcb_button_press_event_t& e)
    {
        if (e.event == m_window.id() && e.detail == XCB_BUTTON_INDEX_1) {
            Point p { e.event_x, e.event_y };
            m_form.press(p, m_double_click.is_second_press(p, e.time));
        }
        return go_on;
    }

    Outcome on_release(const xcb_button_release_event_t& e)
    {
        if (e.event != m_window.id() || e.detail != XCB_BUTTON_INDEX_1)
            return go_on;
        m_form.release({ e.event_x, e.event_y });
        return after_input();
    }

    // Alt+F4 closes the window also where no window manager does it for us; a dialog also
    // takes Enter and Escape.
    Outcome on_key(const xcb_key_press_event_t& e)
    {
        if (e.event != m_window.id())
            return go_on;
        if ((e.state & XCB_MOD_MASK_1) && m_connection.is_key(e.detail, keysym_f4))
            return after_input(true);
        if (m_owner && (m_connection.is_key(e.detail, keysym_return) || m_connection.is_key(e.detail, keysym_escape)))
            return after_input(true);
        return go_on;
    }

    Outcome on_client_message(const xcb_client_message_event_t& e)
    {
        if (e.window == m_window.id() && e.format == 32 && e.data.data32[0] == m_window.delete_atom())
            return after_input(true);
        return go_on;
    }

    // Screen readers take the window with the keyboard focus as the one the user is in.
    Outcome on_focus(const xcb_focus_in_event_t& e, bool in)
    {
        if (m_screen_reader && e.event == m_window.id() && e.detail != XCB_NOTIFY_DETAIL_POINTER
            && e.detail != XCB_NOTIFY_DETAIL_INFERIOR)
            m_screen_reader->set_active(in);
        return go_on;
    }

    // The window is gone already: nothing to present there.
    Outcome on_destroy(const xcb_destroy_notify_event_t& e)
    {
        if (e.window == m_window.id())
            return SessionEnd::closed();
        return go_on;
    }

    Connection& m_connection;
    Window& m_window;
    Form& m_form;
    Window* m_owner;
    atspi::Bridge* m_screen_reader;
    bool m_first_frame_shown = false;
    DoubleClickDetector m_double_click;
    SessionPolicy m_policy { m_form, *this };
};

} // namespace

SessionEnd dispatch_events(Connection& connection, Window& window, Form& form, posix::Waiter& waiter, Window* owner,
    atspi::Bridge* screen_reader)
{
    Dispatcher dispatcher(connection, window, form, owner, screen_reader);
    xcb_connection_t* c = connection.get();
    // xcb reads the server's events itself, below; the wait only says that there are some.
    const int fd = xcb_get_file_descriptor(c);
    waiter.add(fd, POLLIN, [](short) {});
    struct Unwatch {
        posix::Waiter& waiter;
        int fd;
        ~Unwatch() { waiter.remove(fd); }
    } unwatch { waiter, fd };
    for (;;) {
        // Each click a screen reader asked for, carried out here as a release is.
        while (screen_reader && screen_reader->run_click())
            if (Outcome end = dispatcher.after_input())
                return std::move(*end);
        // Flushed first, since flushing may read events in: with none queued and none to
        // read, there is nothing to do.
        xcb_flush(c);
        Event event(xcb_poll_for_event(c));
        if (!event && xcb_connection_has_error(c))
            throw DisplayError("lost the connection to display \"" + std::string(connection.display_name()) + "\"");
        if (!event) {
            // Blocks until the server or a bus sends something: nothing to do idle.
            waiter.wait();
            continue;
        }
        if (Outcome end = dispatcher.handle(*event))
            return std::move(*end);
    }
}

} // namespace form::x11

#include "backends/wayland/event_loop.h"

#include "backends/atspi/bridge.h"
#include "form/double_click.h"

#include <optional>

namespace form::wayland {

namespace {

// The primary button over the form's surface (not over a frame the client draws around it).
class FormPointer final : public PointerSink {
public:
    FormPointer(Window& window, Form& form)
        : m_window(window)
        , m_form(form)
    {
    }

    // A click has been released over the form since the loop last looked.
    bool clicked = false;

    void pointer_enter(wl_surface* surface, double x, double y) override
    {
        m_over_form = surface == m_window.surface();
        pointer_motion(x, y);
    }
    void pointer_leave(wl_surface* surface) override
    {
        if (surface == m_window.surface())
            m_over_form = false;
    }
    void pointer_motion(double x, double y) override
    {
        m_logical = { static_cast<int>(x), static_cast<int>(y) };
        m_at = m_window.scale().to_form_pixels(x, y);
    }
    void pointer_button(std::uint32_t time_ms, std::uint32_t, bool pressed) override
    {
        if (!m_over_form)
            return;
        if (pressed) {
            // The double-click distance is the X11 one, in pixels at 96 dpi.
            m_form.press(m_at, m_double_click.is_second_press(m_logical, time_ms));
            return;
        }
        m_form.release(m_at);
        clicked = true;
    }

private:
    Window& m_window;
    Form& m_form;
    DoubleClickDetector m_double_click;
    bool m_over_form = false;
    Point m_logical;
    Point m_at;
};

// What the session policy asks of the window and the screen reader.
class Presenter final : public SessionHost {
public:
    Presenter(Window& window, atspi::Bridge* screen_reader)
        : m_window(window)
        , m_screen_reader(screen_reader)
    {
    }
    void present() override { m_window.update(); }
    void announce() override
    {
        if (m_screen_reader)
            m_screen_reader->shown();
    }

private:
    Window& m_window;
    atspi::Bridge* m_screen_reader;
};

} // namespace

SessionEnd dispatch_events(
    Connection& connection, Window& window, Form& form, posix::Waiter& waiter, atspi::Bridge* screen_reader)
{
    FormPointer pointer(window, form);
    connection.set_pointer_sink(&pointer);
    struct Unset {
        Connection& connection;
        ~Unset() { connection.set_pointer_sink(nullptr); }
    } unset { connection };
    Presenter presenter(window, screen_reader);
    SessionPolicy policy(form, presenter);
    bool started = false;
    bool active = false;
    for (;;) {
        // Each click a screen reader asked for, carried out here as a release is.
        while (screen_reader && screen_reader->run_click())
            if (auto end = policy.after_input())
                return std::move(*end);
        connection.dispatch(waiter);
        if (std::exchange(pointer.clicked, false))
            if (auto end = policy.after_input())
                return std::move(*end);
        if (screen_reader) {
            // Assistive technology is looked for only once the first frame is committed.
            if (!started && window.shown()) {
                started = true;
                screen_reader->start();
            }
            if (window.active() != active)
                screen_reader->set_active(active = window.active());
        }
        if (window.close_requested())
            if (auto end = policy.after_input(true))
                return std::move(*end);
    }
}

} // namespace form::wayland

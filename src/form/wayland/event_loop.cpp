#include "form/wayland/event_loop.h"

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

    std::optional<std::string> failure;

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
        // What the handler wrote is shown, also when it failed part-way.
        m_window.update();
        if (auto error = m_form.take_untrapped_error())
            failure = std::move(error);
    }

private:
    Window& m_window;
    Form& m_form;
    DoubleClickDetector m_double_click;
    bool m_over_form = false;
    Point m_logical;
    Point m_at;
};

} // namespace

LoopEnd dispatch_events(Connection& connection, Window& window, Form& form, std::string& failure)
{
    FormPointer pointer(window, form);
    connection.set_pointer_sink(&pointer);
    struct Unset {
        Connection& connection;
        ~Unset() { connection.set_pointer_sink(nullptr); }
    } unset { connection };
    for (;;) {
        connection.dispatch();
        if (pointer.failure) {
            failure = *pointer.failure;
            return LoopEnd::HandlerFailed;
        }
        if (window.close_requested() || form.is_closed())
            return LoopEnd::Closed;
    }
}

} // namespace form::wayland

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

} // namespace

LoopEnd dispatch_events(
    Connection& connection, Window& window, Form& form, std::string& failure, atspi::Bridge* screen_reader)
{
    FormPointer pointer(window, form);
    connection.set_pointer_sink(&pointer);
    struct Unset {
        Connection& connection;
        ~Unset() { connection.set_pointer_sink(nullptr); }
    } unset { connection };
    // After a click, by the pointer or a screen reader's action: what the handler wrote is
    // shown, also when it failed part-way, and only then announced.
    auto after_click = [&]() -> std::optional<LoopEnd> {
        window.update();
        if (auto error = form.take_untrapped_error()) {
            failure = std::move(*error);
            return LoopEnd::HandlerFailed;
        }
        if (screen_reader)
            screen_reader->shown();
        return std::nullopt;
    };
    bool started = false;
    bool active = false;
    for (;;) {
        if (screen_reader && screen_reader->dispatch()) {
            if (auto end = after_click())
                return *end;
        } else {
            std::vector<pollfd> waits;
            if (screen_reader)
                screen_reader->add_waits(waits);
            connection.dispatch(std::move(waits), screen_reader ? screen_reader->timeout_ms() : -1);
            if (std::exchange(pointer.clicked, false))
                if (auto end = after_click())
                    return *end;
            if (screen_reader) {
                // Assistive technology is looked for only once the first frame is committed.
                if (!started && window.shown()) {
                    started = true;
                    screen_reader->start();
                }
                if (window.active() != active)
                    screen_reader->set_active(active = window.active());
            }
        }
        if (window.close_requested() || form.is_closed())
            return LoopEnd::Closed;
    }
}

} // namespace form::wayland

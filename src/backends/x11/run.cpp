// The X11 backend, and how it differs from the others:
// - window: raw xcb; fixed size through the size hints (minimum = maximum); a dialog is a
//   transient window of its owner;
// - density: Xft.dpi read once at start (96 where it is not set);
// - painting: no copy of the window's pixels; a change (only where its text was and is) and an
//   Expose composed from the build's pixels of the picture by the software painter in a
//   small scratch the server reads (MIT-SHM, or requests in strips where the server has no
//   shared memory), band by band;
// - text: the built-in font through FreeType, never the system's fonts;
// - an untrapped error: its own dialog over the window, drawn by the same painter; a start-up
//   failure only on stderr, as there may be no display to show it on.
#include "backends/x11/run.h"

#include "backends/atspi/bridge.h"
#include "backends/x11/connection.h"
#include "backends/x11/event_loop.h"
#include "backends/x11/message_box.h"
#include "backends/x11/window.h"
#include "form/failure_report.h"
#include "form/stamp.h"

namespace form::x11 {

namespace {

class WindowPosition final : public atspi::Host {
public:
    explicit WindowPosition(Window& window)
        : m_window(window)
    {
    }
    Point client_origin() override { return m_window.client_origin(); }

private:
    Window& m_window;
};

} // namespace

SessionEnd run(Form& form, const ProgramIdentity& identity)
{
    try {
        Connection connection;
        form.set_density(Density(connection.dots_per_inch()));
        stamp("connected");
        Window window(connection, form, identity);
        window.map();
        stamp("mapped");
        // Decode the picture and lay out the labels while the server maps the window; the first
        // Expose composes and shows them.
        window.compose();
        stamp("composed");
        WindowPosition position(window);
        posix::Waiter waiter;
        atspi::Bridge screen_reader(waiter, form, window.measurer(), position, std::string(identity.name));
        SessionEnd end = dispatch_events(connection, window, form, waiter, nullptr, &screen_reader);
        if (end.kind == SessionEnd::Kind::Closed)
            return end;
        // Shown over the window as the failed click left it.
        show_message_box(connection, identity, report_untrapped_error(identity.name, end.message), window);
        return end;
    } catch (...) {
        std::string message = current_error_message();
        report_failure(identity.name, message);
        return SessionEnd::failed(std::move(message));
    }
}

} // namespace form::x11

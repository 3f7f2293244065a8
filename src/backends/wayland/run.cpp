// The Wayland backend, and how it differs from the X11 one:
// - window: an xdg-shell toplevel of fixed size (minimum = maximum), framed by the compositor
//   (xdg-decoration) or by libdecor where the compositor draws no frames;
// - density: the output's scale, integer or fractional, re-read whenever it changes; the
//   software painter draws at 96 dpi times the scale;
// - painting: two shared-memory buffers, one shown while the other is painted;
// - an untrapped error: a small dialog of the window, a toplevel of its own; a start-up failure
//   only on stderr.
#include "backends/wayland/run.h"

#include "backends/atspi/bridge.h"
#include "backends/wayland/connection.h"
#include "backends/wayland/event_loop.h"
#include "backends/wayland/message_box.h"
#include "backends/wayland/window.h"
#include "form/failure_report.h"
#include "form/stamp.h"

#include <optional>
#include <string>

namespace form::wayland {

namespace {

// Wayland tells no client where its window lies on the screen, so screen readers are given the
// client area at (0,0), as other toolkits on Wayland do; sizes and positions within the window
// stay right.
class NoGlobalPosition final : public atspi::Host {
public:
    Point client_origin() override { return { 0, 0 }; }
};

} // namespace

SessionEnd run(Form& form, const ProgramIdentity& identity, bool& reached)
{
    // The window's first buffers, whose first pages are allocated while the client library loads
    // and the compositor answers, with room for both buffers at twice the least scale. Should
    // there be no memory for them, the window tries again and says why.
    const std::size_t least_bytes = Window::first_buffer_bytes(form);
    std::optional<ShmFile> first_buffers;
    try {
        first_buffers.emplace(least_bytes, 8 * least_bytes);
        first_buffers->allocate_meanwhile(least_bytes);
    } catch (const CompositorError&) {
    }
    ShmFile* prepared = first_buffers ? &*first_buffers : nullptr;
    std::optional<Connection> connection;
    try {
        connection.emplace();
    } catch (const UnusableCompositor& error) {
        reached = true;
        return SessionEnd::unavailable(error.what());
    } catch (const CompositorError& error) {
        return SessionEnd::unavailable(error.what());
    }
    try {
        stamp("connected");
        Window window(*connection, form, identity, nullptr, prepared);
        NoGlobalPosition position;
        posix::Waiter waiter;
        atspi::Bridge screen_reader(waiter, form, window.measurer(), position, std::string(identity.name));
        SessionEnd end = dispatch_events(*connection, window, form, waiter, &screen_reader);
        if (end.kind == SessionEnd::Kind::Closed)
            return end;
        show_message_box(*connection, identity, report_untrapped_error(identity.name, end.message), window);
        return end;
    } catch (const UnusableCompositor& error) {
        // The compositor stopped answering before the first frame: as if it had not answered.
        reached = true;
        return SessionEnd::unavailable(error.what());
    } catch (...) {
        std::string message = current_error_message();
        report_failure(identity.name, message);
        return SessionEnd::failed(std::move(message));
    }
}

} // namespace form::wayland

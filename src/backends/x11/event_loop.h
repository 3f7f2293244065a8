#pragma once

#include "backends/posix/waiter.h"
#include "backends/x11/connection.h"
#include "backends/x11/window.h"
#include "form/form.h"
#include "form/session.h"

#include <string>

namespace form::atspi {
class Bridge;
}

namespace form::x11 {

// Dispatches the server's events to one window and its form until the window is closed (by the
// user, by Alt+F4, or by a click handler closing the form; a dialog also by Enter or Escape) or a
// handler fails. The server's connection joins `waiter` while this runs. A dialog passes its
// owner, whose exposures are served too, so that the owner stays painted under it. With a screen
// reader bridge (registered with the same waiter), the bridge starts once the first frame is
// shown and its buses are served in the same wait; a click it asks for is carried out here and
// followed exactly like a mouse click (form/session.h). Ends Closed or Failed.
SessionEnd dispatch_events(Connection& connection, Window& window, Form& form, posix::Waiter& waiter,
    Window* owner = nullptr, atspi::Bridge* screen_reader = nullptr);

} // namespace form::x11

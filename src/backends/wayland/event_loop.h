#pragma once

#include "backends/wayland/connection.h"
#include "backends/wayland/window.h"
#include "form/form.h"
#include "form/session.h"

namespace form::atspi {
class Bridge;
}

namespace form::wayland {

// Dispatches the compositor's events to the window and its form until the compositor asks to
// close it, a handler closes the form (both end Closed), or a handler fails (Failed).
// Pointer buttons follow the same click and double-click rules as on X11. The compositor's
// connection waits in `waiter`. With a screen reader bridge (registered with the same waiter), the bridge starts once
// the first frame is committed and its buses are served in the same wait; a click it asks for is carried out here and
// followed exactly as a pointer click (form/session.h).
SessionEnd dispatch_events(
    Connection& connection, Window& window, Form& form, posix::Waiter& waiter, atspi::Bridge* screen_reader = nullptr);

} // namespace form::wayland

#pragma once

#include "backends/wayland/connection.h"
#include "backends/wayland/window.h"
#include "form/form.h"

#include <string>

namespace form::atspi {
class Bridge;
}

namespace form::wayland {

enum class LoopEnd { Closed, HandlerFailed };

// Dispatches the compositor's events to the window and its form until the compositor asks to
// close it, a handler closes the form, or a handler fails (the message is left in `failure`).
// Pointer buttons follow the same click and double-click rules as on X11. With a screen reader
// bridge, the bridge starts once the first frame is committed and its buses are served in the
// same wait; a click it asks for is shown, announced and fails exactly as a pointer click.
LoopEnd dispatch_events(
    Connection& connection, Window& window, Form& form, std::string& failure, atspi::Bridge* screen_reader = nullptr);

} // namespace form::wayland

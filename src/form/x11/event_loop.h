#pragma once

#include "form/form.h"
#include "form/x11/connection.h"
#include "form/x11/window.h"

#include <optional>
#include <string>

namespace form::x11 {

enum class LoopEnd { Closed, HandlerFailed, Stopped };

// Dispatches the server's events to one window and its form until the user closes the window,
// a handler fails (the message is left in `failure`) or `stop` turns true after a click.
// Exposures of `also_shown` are served too, so an owner stays painted under its dialog.
LoopEnd dispatch_events(Connection& connection, Window& window, Form& form, const bool& stop, std::string& failure,
    Window* also_shown = nullptr);

} // namespace form::x11

#pragma once

#include "backends/x11/connection.h"
#include "backends/x11/window.h"
#include "form/form.h"

#include <string>

namespace form::atspi {
class Bridge;
}

namespace form::x11 {

// How dispatching to a window ended: the user closed it, or a click handler let an error escape.
struct LoopEnd {
    enum class Reason { Closed, UntrappedError };
    Reason reason = Reason::Closed;
    std::string error; // the untrapped error's message
};

// Dispatches the server's events to one window and its form until the window is closed (by the
// user, by Alt+F4, or by a click handler closing the form; a dialog also by Enter or Escape) or a
// handler fails. A dialog passes its owner, whose exposures are served too, so that the owner
// stays painted under it. With a screen reader bridge, the bridge starts once the first frame is
// shown and its buses are served in the same wait; a click it asks for is shown, announced and
// fails exactly like a mouse click.
LoopEnd dispatch_events(Connection& connection, Window& window, Form& form, Window* owner = nullptr,
    atspi::Bridge* screen_reader = nullptr);

} // namespace form::x11

#pragma once

#include "backends/wayland/connection.h"
#include "backends/wayland/window.h"
#include "form/backend.h"
#include "form/failure_report.h"

namespace form::wayland {

// Tells the user in a small dialog of `owner` why the program is about to end, and waits
// until it is dismissed (OK, the compositor's close, or the compositor going away). The main
// window stays on the screen as the failed click left it: the compositor keeps its last frame.
void show_message_box(
    Connection& connection, const ProgramIdentity& identity, const FailureMessage& message, const Window& owner);

} // namespace form::wayland

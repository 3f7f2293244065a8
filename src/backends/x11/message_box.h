#pragma once

#include "backends/x11/connection.h"
#include "backends/x11/window.h"
#include "form/backend.h"
#include "form/failure_report.h"

namespace form::x11 {

// Shows the message in a small dialog of `owner` and waits until it is dismissed (OK, Enter,
// Escape, its close button, or the display going away).
void show_message_box(
    Connection& connection, const ProgramIdentity& identity, const FailureMessage& message, Window& owner);

} // namespace form::x11

#pragma once

#include "form/backend.h"
#include "form/failure_report.h"
#include "form/x11/connection.h"
#include "form/x11/window.h"

namespace form::x11 {

// Shows the message in a small dialog of `owner` and waits until it is dismissed (OK, Enter,
// Escape, its close button, or the display going away).
void show_message_box(
    Connection& connection, const ProgramIdentity& identity, const FailureMessage& message, Window& owner);

} // namespace form::x11

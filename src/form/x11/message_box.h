#pragma once

#include "form/backend.h"
#include "form/x11/connection.h"
#include "form/x11/window.h"

#include <string_view>

namespace form::x11 {

// Tells the user in a small dialog of `owner` why the program is about to end, and waits until
// it is dismissed (OK, Enter, Escape, its close button, or the display going away).
void show_message_box(Connection& connection, const ProgramIdentity& identity, std::u16string_view message,
    Window& owner);

} // namespace form::x11

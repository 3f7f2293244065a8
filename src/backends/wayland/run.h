// The Wayland backend: includes only the form runtime, the software painter, AT-SPI, the POSIX
// services and the Wayland and libdecor headers; in src/ only the Linux platform (backends/linux)
// includes it.
#pragma once

#include "form/backend.h"

#include <optional>
#include <string>

namespace form::wayland {

// Runs the form on the session's Wayland compositor. Returns none, with the reason in
// `unavailable`, when no compositor can be used, so that the caller can try X11 instead.
std::optional<int> run(Form& form, const ProgramIdentity& identity, std::string& unavailable);

} // namespace form::wayland

// The Wayland backend: includes only the form runtime, the software painter, AT-SPI, the POSIX
// services and the Wayland and libdecor headers; in src/ only the Linux platform (backends/linux)
// includes it.
#pragma once

#include "form/backend.h"
#include "form/session.h"

namespace form::wayland {

// Runs the form on the session's Wayland compositor. Ends Closed, Failed once the failure has
// been reported, or Unavailable, reported to no one, when no compositor can be used, so that the
// caller can try X11 instead; `reached` then says whether a socket took the connection (and the
// connection is closed again), so that the caller can say why it goes on without it.
SessionEnd run(Form& form, const ProgramIdentity& identity, bool& reached);

} // namespace form::wayland
